#!/usr/bin/env bash
# The install and the packages of one Linux build tree: the game, its
# console, its manual pages, its menu entry and the package's documents
# where Debian has them; a Debian package labelled with the processor the
# tree was built for, that lintian accepts, that depends on what its
# programs' dynamic links need and nothing else, with the debug information
# apart, compressed; a portable archive beside it, whose console plays from
# a root of its own with no library; nothing else in the package folder,
# whose name holds quotes and a command substitution that never runs.
# The packages are made by a user who is not root, and their members are
# root's all the same. The packaged game plays as the built one does, also
# through its console and through a symbolic link to that, under qemu-user
# for another processor. The menu entry and the metainfo as desktops and
# software centres read them, in the installed tree. For the test's own
# tree also: the menu entry's command and the console, in tmux on a UTF-8
# terminal.
#   check_package.sh BUILD RUNNER ADDR2LINE [terminal]
# RUNNER is "" for a program of this machine's processor.
set -euo pipefail
build=$(cd "$1" && pwd)
runner=$2
addr2line=$3
terminal=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
chmod 0755 "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { if [ -n "$runner" ]; then "$runner" "$@"; else "$@"; fi; }
session=$'1\n1\n1\n2\n2\n\n\n2\n\nabc\n'
listing() { (cd "$1" && find . -type f -o -type l | sort | tr '\n' ' '); }
id=example.c_seed_9d040fb2.tyrymbum
expected="./games/tyrymbum ./lib/games/tyrymbum/tyrymbum \
./share/applications/$id.desktop \
./share/doc/tyrymbum/changelog.Debian.gz ./share/doc/tyrymbum/copyright \
./share/icons/hicolor/48x48/apps/tyrymbum.png ./share/icons/hicolor/scalable/apps/tyrymbum.svg \
./share/lintian/overrides/tyrymbum ./share/man/man6/tyrymbum.6.gz ./share/man/ru/man6/tyrymbum.6.gz \
./share/metainfo/$id.metainfo.xml "

cmake --install "$build" --prefix "$work/prefix" > /dev/null
[ "$(listing "$work/prefix")" = "$expected" ] || fail "installed: $(listing "$work/prefix")"
# Packaging keeps the manifest of the install above: uninstall removes what
# it put in, and the game's own directories with it.
cmake --build "$build" --target uninstall > /dev/null
[ -z "$(listing "$work/prefix")" ] || fail "left after uninstall: $(listing "$work/prefix")"
for directory in lib/games/tyrymbum share/doc/tyrymbum; do
    [ ! -e "$work/prefix/$directory" ] || fail "uninstall left $directory"
done
echo "uninstall: nothing left of the install"

# Packaged by a user who is not root: as root, by nobody, who may write the
# build tree (CAP_DAC_OVERRIDE, CAP_FOWNER) but owns every file it makes.
cmake --build "$build" --target installed_files > /dev/null
# The package folder's name holds a blank, quotes and a command
# substitution, which only name it: nothing runs.
package_dir="$work/package'\$(touch ran) \"x\""
mkdir "$package_dir"
as_builder=()
builder=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    builder="nobody (for root)"
    chown nobody "$package_dir"
    # shellcheck disable=SC2054 # the commas separate capabilities
    as_builder=(setpriv --reuid=nobody --regid=nogroup --clear-groups
        --inh-caps=+dac_override,+fowner --ambient-caps=+dac_override,+fowner)
fi
(cd "$build" && "${as_builder[@]}" cpack -B "$package_dir" > "$work/cpack.log" 2>&1) ||
    fail "cpack: $(cat "$work/cpack.log")"
[ -z "$(find "$work" "$build" -maxdepth 2 -name ran)" ] || fail "a folder's name ran as a command"
deb=$(ls "$package_dir"/tyrymbum_*.deb)
[ -z "${as_builder[*]}" ] || [ "$(stat -c %U "$deb")" = nobody ] || fail "cpack did not run as nobody"
ddeb=$(ls "$package_dir"/tyrymbum-dbgsym_*.ddeb) || fail "no debug symbol package"
archive=$(ls "$package_dir"/tyrymbum-*-linux-*.tar.gz) || fail "no portable archive"
products=$(cd "$package_dir" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$products" = "$(basename "$archive") $(basename "$ddeb") $(basename "$deb") " ] ||
    fail "the package folder holds: $products"
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -x "$ddeb" "$work/debug"
[ "$(listing "$work/root/usr")" = "$expected" ] || fail "package holds: $(listing "$work/root/usr")"
echo "packages: $(basename "$deb") $(basename "$ddeb") $(basename "$archive"), nothing else"

# The fields, each as the package's own files say. The processor is the
# game's ELF machine; the C library version the newest symbol version that
# a program's dynamic link takes (no Depends where every program is static).
game=$work/root/usr/lib/games/tyrymbum/tyrymbum
console=$work/root/usr/games/tyrymbum
# (e_machine in the file's own byte order: EI_DATA 2 is big-endian.)
read -r -a header <<< "$(od -An -t u1 -N 20 -w20 "$game")"
if [ "${header[5]}" -eq 2 ]; then
    machine=$((header[18] * 256 + header[19]))
else
    machine=$((header[19] * 256 + header[18]))
fi
# The processor's description names both (the test passes them on).
[ "$machine" = "${TYRYMBUM_ELF_MACHINE:?the ELF machine of the processor}" ] ||
    fail "the game's ELF machine is $machine, not the processor's $TYRYMBUM_ELF_MACHINE"
architecture=${TYRYMBUM_DEBIAN_ARCHITECTURE:?the Debian architecture of the processor}
depends=
if readelf -d "$game" "$console" | grep '(NEEDED)' > /dev/null; then
    depends="libc6 (>= $(readelf -V "$game" "$console" | sed -n 's/.*Name: GLIBC_\([0-9.]*\).*/\1/p' |
        sort -V | tail -1))"
fi
# The installed size as dpkg counts it: a KiB for each directory and every
# started KiB of each file and link.
installed_size() {
    (cd "$1" && find . -mindepth 1 -printf '%y %s\n') |
        awk '$1 == "d" { size += 1; next } { size += int(($2 + 1023) / 1024) } END { print size }'
}
version=$(dpkg-deb -f "$deb" Version)
while IFS='|' read -r package field value; do
    [ "$(dpkg-deb -f "$package" "$field")" = "$value" ] ||
        fail "$(basename "$package") $field: '$(dpkg-deb -f "$package" "$field")', not '$value'"
done <<EOF
$deb|Package|tyrymbum
$deb|Section|games
$deb|Architecture|$architecture
$deb|Depends|$depends
$deb|Installed-Size|$(installed_size "$work/root")
$ddeb|Package|tyrymbum-dbgsym
$ddeb|Source|tyrymbum
$ddeb|Version|$version
$ddeb|Architecture|$architecture
$ddeb|Auto-Built-Package|debug-symbols
$ddeb|Depends|tyrymbum (= $version)
$ddeb|Section|debug
$ddeb|Installed-Size|$(installed_size "$work/debug")
EOF
echo "fields: $architecture, Depends '${depends}', sizes as dpkg counts them"

# Every member is root's, every directory and program 0755, every other
# file 0644: the debug files too, which no one runs.
for package in "$deb" "$ddeb"; do
    dpkg-deb -c "$package" | awk -v package="$(basename "$package")" '
        $2 != "root/root" { print package ": " $6 " owned by " $2; bad = 1 }
        $1 ~ /^d/ && $1 != "drwxr-xr-x" { print package ": " $6 " " $1; bad = 1 }
        $1 ~ /^-/ && $6 ~ /(games\/tyrymbum|tyrymbum\/tyrymbum)$/ && $1 != "-rwxr-xr-x" { print package ": " $6 " " $1; bad = 1 }
        $1 ~ /^-/ && $6 !~ /(games\/tyrymbum|tyrymbum\/tyrymbum)$/ && $1 != "-rw-r--r--" { print package ": " $6 " " $1; bad = 1 }
        END { exit bad }' || fail "members of $(basename "$package")"
done
dpkg-deb -c "$ddeb" | grep -- '-rw-r--r-- root/root .*\.debug$' > /dev/null || fail "no debug file in the debug package"
echo "members: root/root, modes as Debian has them, packaged by $builder"

if command -v lintian > /dev/null; then
    # (Both in one run: the debug package's documents are a link to the game's.)
    # (Its scratch files in the test's folder: lintian leaves some behind.)
    mkdir -p "$work/lintian"
    TMPDIR=$work/lintian lintian --pedantic -I --fail-on error,warning,info,pedantic "$deb" "$ddeb" 2> /dev/null ||
        fail "lintian: $deb $ddeb"
    echo "lintian: no tag in either package but the overridden ones"
fi

# The menu entry and what software centres read.
entry=$work/root/usr/share/applications/$id.desktop
command -v desktop-file-validate > /dev/null && { desktop-file-validate "$entry" || fail "desktop-file-validate"; }
# The installed tree as a whole: the metainfo's launchable names the
# desktop file that is there.
metainfo=$work/root/usr/share/metainfo/$id.metainfo.xml
if command -v appstreamcli > /dev/null; then
    appstreamcli validate-tree --pedantic --no-net "$work/root" > "$work/appstream" ||
        fail "appstreamcli: $(cat "$work/appstream")"
fi
# The age rating software centres show: mild drinking and mild realistic
# violence, nothing else.
rating=$(sed -n 's/.*<content_attribute id="\([a-z-]*\)">\([a-z]*\)<.*/\1=\2/p' "$metainfo" | tr '\n' ' ')
[ "$rating" = "drugs-alcohol=mild violence-realistic=mild " ] || fail "the content rating: $rating"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
for line in 'Terminal=true' 'Icon=tyrymbum' 'Name=Tyrymbum' 'Name\[ru\]=Тырымбум' 'Comment=.' 'Comment\[ru\]=.' \
    'GenericName=Text adventure' 'GenericName\[ru\]=Текстовое приключение' \
    'Categories=Game;.*'; do
    grep -qx "$line.*" "$entry" || fail "the menu entry has no $line"
done
[ "$exec_line" = "/usr/games/tyrymbum --keep-open" ] || fail "the menu entry runs $exec_line"
file -b "$work/root/usr/share/icons/hicolor/48x48/apps/tyrymbum.png" | grep -q '^PNG image data, 48 x 48,' ||
    fail "the PNG icon: $(file -b "$work/root/usr/share/icons/hicolor/48x48/apps/tyrymbum.png")"
grep -q '<svg' "$work/root/usr/share/icons/hicolor/scalable/apps/tyrymbum.svg" || fail "the SVG icon"
echo "menu entry: valid, in Russian and English, starts $exec_line in a terminal; metainfo valid in the tree"

# The packaged game is stripped; the debug package's file for its build ID
# names the routines and source lines of a report's addresses.
id_of() { readelf -n "$1" | sed -n 's/.*Build ID: //p'; }
build_id=$(id_of "$game")
debug_file=$work/debug/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
[ -f "$debug_file" ] || fail "no debug file for build ID $build_id"
readelf -S "$game" | grep '\.debug_info' > /dev/null && fail "the packaged game keeps its debug information"
status=0
printf 'abc\n' | run "$game" > /dev/null 2> "$work/report" || status=$?
[ "$status" -eq 106 ] || fail "the packaged game ended with $status, not 106"
addresses=$(sed -n 's/^  \$/0x/p' "$work/report")
places=$("$addr2line" -f -i -C -e "$debug_file" $addresses)
grep -qx 'console::read_choice()' <<< "$places" && grep -q 'game/main.cpp:[0-9]' <<< "$places" ||
    fail "the debug package does not resolve the report: $places"
# Every debug section of every debug file compressed, as Debian's own (but
# for one of a few bytes, which compression would not make smaller).
while read -r file; do
    uncompressed=$(readelf -S -t -W "$file" | awk '
        function hex(digits,  value, at) {
            for (at = 1; at <= length(digits); ++at)
                value = value * 16 + index("0123456789abcdef", substr(digits, at, 1)) - 1
            return value
        }
        /\] \.debug_/ {
        name = $NF; getline; size = hex($4); getline
        if ($0 !~ /COMPRESSED/ && size >= 256) printf "%s ", name }')
    [ -z "$uncompressed" ] || fail "$(basename "$file"): uncompressed $uncompressed"
done < <(find "$work/debug/usr/lib/debug" -name '*.debug')
echo "debug package: the report's addresses resolve to routines and source lines; sections compressed"

# The session ends with an answer that is no number: run-time error 106.
play() {
    local status=0
    printf '%s' "$session" | run "$1" > "$2" 2>&1 || status=$?
    [ "$status" -eq 106 ] || fail "$1 ended with $status, not 106"
}
play "$build/tyrymbum" "$work/built.out"
play "$game" "$work/installed.out"
cmp -s "$work/built.out" "$work/installed.out" || fail "the installed game plays differently"
# The console starts the game with an exec of its own, which qemu-user
# cannot follow unless the kernel runs the processor's programs itself
# (binfmt_misc): without that, only the console's own answers are checked.
mkdir "$work/bin"
ln -s "$console" "$work/bin/tyrymbum"
consoles=yes
"$game" < /dev/null > /dev/null 2>&1 || consoles=
if [ -n "$consoles" ]; then
    play "$console" "$work/launched.out"
    play "$work/bin/tyrymbum" "$work/linked.out"
    cmp -s "$work/built.out" "$work/launched.out" || fail "the console changes the bytes of a pipe"
    cmp -s "$work/built.out" "$work/linked.out" || fail "a link to the console plays differently"
else
    echo "this machine runs no $architecture program itself: the console's exec of the game is not played"
fi
for page in man6 ru/man6; do
    zcat "$work/root/usr/share/man/$page/tyrymbum.6.gz" | groff -k -Tutf8 -man -ww -z ||
        fail "the manual page $page does not render cleanly"
    zcat "$work/root/usr/share/man/$page/tyrymbum.6.gz" | grep '^\.SH \(EXAMPLES\|ПРИМЕРЫ\)$' > /dev/null ||
        fail "the manual page $page has no examples"
done
if command -v man > /dev/null; then
    [ "$(MANPATH=$work/root/usr/share/man man -L ru -w 6 tyrymbum)" = \
        "$work/root/usr/share/man/ru/man6/tyrymbum.6.gz" ] || fail "man -L ru finds no Russian page"
fi
echo "installed game: plays as built, also through its console and a link to it; manual pages render"

# The console's own answers.
run "$console" --version | grep -q '^tyrymbum 0.0.1 beta$' || fail "--version"
run "$console" --help | grep -q '^Usage: tyrymbum$' || fail "--help"
status=0
run "$console" --play 2> "$work/error" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l < "$work/error")" -eq 1 ] || fail "an argument: status $status"

# The portable archive: one folder of its own name, members root's, sorted,
# with the console and the game as the package has them, the manual pages,
# a readme that says how to start it and how the console is linked, and the
# licence; it plays from wherever it is unpacked.
folder=$(basename "$archive" .tar.gz)
[[ $folder =~ ^tyrymbum-0\.0\.1-beta-linux-[a-z0-9_]+$ ]] || fail "the archive's name: $folder"
tar -tvzf "$archive" | awk '$2 != "0/0" { print; bad = 1 } END { exit bad }' || fail "archive members not root's"
[ "$(tar -tzf "$archive" | tr '\n' ' ')" = "$(tar -tzf "$archive" | LC_ALL=C sort | tr '\n' ' ')" ] ||
    fail "the archive's members are not sorted"
mkdir "$work/portable"
tar -xzf "$archive" -C "$work/portable"
[ "$(ls -A "$work/portable")" = "$folder" ] || fail "the archive unpacks into: $(ls -A "$work/portable")"
portable=$work/portable/$folder
[ "$(listing "$portable")" = "./LICENSE ./README.txt ./games/tyrymbum ./lib/games/tyrymbum/tyrymbum \
./share/man/man6/tyrymbum.6.gz ./share/man/ru/man6/tyrymbum.6.gz " ] || fail "the archive holds: $(listing "$portable")"
cmp -s "$portable/games/tyrymbum" "$console" && cmp -s "$portable/lib/games/tyrymbum/tyrymbum" "$game" ||
    fail "the archive's programs are not the package's"
grep -q "^  games/tyrymbum$" "$portable/README.txt" && grep -q "^  cd $folder$" "$portable/README.txt" ||
    fail "the archive's readme does not say how to start it"
if readelf -d "$console" | grep '(NEEDED)' > /dev/null; then
    grep -q 'The console needs the GNU C library' "$portable/README.txt"
else
    grep -q 'The console is a static program' "$portable/README.txt"
fi || fail "the archive's readme misdescribes the console's link"
grep -q '^MIT License' "$portable/LICENSE" || fail "the archive's licence"
play "$portable/lib/games/tyrymbum/tyrymbum" "$work/portable.out"
cmp -s "$work/built.out" "$work/portable.out" || fail "the portable game plays differently"
if [ -n "$consoles" ]; then
    play "$portable/games/tyrymbum" "$work/portable.out"
    cmp -s "$work/built.out" "$work/portable.out" || fail "the portable console plays differently"
fi
echo "portable archive: $folder, plays as built"
# Its console on any Linux: from a root that holds the archive alone.
if command -v tmux > /dev/null && unshare --user --map-root-user true 2> /dev/null; then
    "$here/../empty_root/check_console_root.sh" "$archive" "$runner"
else
    echo "no tmux or no user namespaces: the archive's console is not played from a root of its own"
fi

[ "$terminal" = terminal ] || exit 0
if ! command -v tmux > /dev/null; then
    echo "no tmux: the console is not played on a terminal"
    exit 0
fi
# The menu entry's command, as the desktop's terminal runs it: a UTF-8
# terminal shows the story in Cyrillic, and Ctrl+D ends it with status 0.
socket=tyrymbum-entry-$$
export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmux_() { tmux -u -L "$socket" "$@"; }
trap 'tmux_ kill-server 2> /dev/null || true; rm -rf "$work"' EXIT
tmux_ new-session -d -s entry -x 100 -y 40 "$work/root$exec_line; echo \"exit status \$?\"; sleep 60"
# shellcheck source=../terminal/screen.sh
. "$here/../terminal/screen.sh"
shows() { screen_shows entry "$1"; }
shows "3. Поймать вайфай."
tmux_ send-keys -t entry C-d
shows "нажмите любую клавишу, чтобы закрыть окно"
tmux_ send-keys -t entry x
shows "exit status 0"
tmux_ kill-server
echo "menu entry: its command shows the story in Cyrillic on a UTF-8 terminal, Ctrl+D ends it after a key"
"$here/../terminal/check_terminal.sh" "$work/bin/tyrymbum" "$work/root/usr/lib/games/tyrymbum/tyrymbum"
