#!/usr/bin/env bash
# The install and the Debian package: the game, its console, its manual page
# and the package's documents where Debian has them; a package that lintian
# accepts, that depends on the C library alone, with the debug information
# apart; the installed game plays as the built one does, also through its
# console and through a symbolic link to that; and the console, in tmux on a
# UTF-8 terminal, passes the terminal's checks.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
session=$'1\n1\n1\n2\n2\n\n\n2\n\nabc\n'
listing() { (cd "$1" && find . -type f -o -type l | sort | tr '\n' ' '); }
expected='./games/tyrymbum ./lib/games/tyrymbum/tyrymbum ./share/doc/tyrymbum/changelog.Debian.gz ./share/doc/tyrymbum/copyright ./share/lintian/overrides/tyrymbum ./share/man/man6/tyrymbum.6.gz '

cmake --install "$build" --prefix "$work/prefix" > /dev/null
[ "$(listing "$work/prefix")" = "$expected" ] || fail "installed: $(listing "$work/prefix")"

(cd "$build" && cpack -B "$work/package" > /dev/null)
deb=$(ls "$work"/package/tyrymbum_*.deb)
ddeb=$(ls "$work"/package/tyrymbum-dbgsym_*.ddeb) || fail "no debug symbol package"
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -x "$ddeb" "$work/debug"

# Packaging keeps the manifest of the install above: uninstall removes what
# it put in, and the game's own directories with it.
cmake --build "$build" --target uninstall > /dev/null
[ -z "$(listing "$work/prefix")" ] || fail "left after uninstall: $(listing "$work/prefix")"
for directory in lib/games/tyrymbum share/doc/tyrymbum; do
    [ ! -e "$work/prefix/$directory" ] || fail "uninstall left $directory"
done
echo "uninstall: nothing left of the install"
[ "$(listing "$work/root/usr")" = "$expected" ] || fail "package holds: $(listing "$work/root/usr")"
[ "$(dpkg-deb -f "$deb" Package Section Depends)" = \
    $'Package: tyrymbum\nSection: games\nDepends: libc6 (>= 2.34)' ] ||
    fail "control: $(dpkg-deb -f "$deb" Package Section Depends)"
echo "package: $(basename "$deb")"
if command -v lintian > /dev/null; then
    for package in "$deb" "$ddeb"; do
        lintian --pedantic -I --fail-on error,warning "$package" || fail "lintian: $package"
    done
    echo "lintian: no error, no warning in either package"
fi

# The packaged game is stripped; the debug package's file for its build ID
# names the routines and source lines of a report's addresses.
game=$work/root/usr/lib/games/tyrymbum/tyrymbum
id=$(readelf -n "$game" | sed -n 's/.*Build ID: //p')
debug_file=$work/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
[ -f "$debug_file" ] || fail "no debug file for build ID $id"
readelf -S "$game" | grep -q '\.debug_info' && fail "the packaged game keeps its debug information"
status=0
printf 'abc\n' | "$game" > /dev/null 2> "$work/report" || status=$?
[ "$status" -eq 106 ] || fail "the packaged game ended with $status, not 106"
addresses=$(sed -n 's/^  \$/0x/p' "$work/report")
places=$(addr2line -f -C -e "$debug_file" $addresses)
grep -qx 'console::read_choice()' <<< "$places" && grep -q 'game/main.cpp:[0-9]' <<< "$places" ||
    fail "the debug package does not resolve the report: $places"
echo "debug package: the report's addresses resolve to routines and source lines"

# The session ends with an answer that is no number: run-time error 106.
play() {
    local status=0
    printf '%s' "$session" | "$1" > "$2" 2>&1 || status=$?
    [ "$status" -eq 106 ] || fail "$1 ended with $status, not 106"
}
play "$build/tyrymbum" "$work/built.out"
play "$work/root/usr/lib/games/tyrymbum/tyrymbum" "$work/installed.out"
play "$work/root/usr/games/tyrymbum" "$work/launched.out"
mkdir "$work/bin"
ln -s "$work/root/usr/games/tyrymbum" "$work/bin/tyrymbum"
play "$work/bin/tyrymbum" "$work/linked.out"
cmp -s "$work/built.out" "$work/installed.out" || fail "the installed game plays differently"
cmp -s "$work/built.out" "$work/launched.out" || fail "the console changes the bytes of a pipe"
cmp -s "$work/built.out" "$work/linked.out" || fail "a link to the console plays differently"
zcat "$work/root/usr/share/man/man6/tyrymbum.6.gz" | groff -man -ww -z ||
    fail "the manual page does not render cleanly"
echo "installed game: plays as built, also through its console and a link to it; manual page renders"

# The console's own answers.
"$work/root/usr/games/tyrymbum" --version | grep -q '^tyrymbum 0.0.1 beta$' || fail "--version"
"$work/root/usr/games/tyrymbum" --help | grep -q '^Usage: tyrymbum$' || fail "--help"
status=0
"$work/root/usr/games/tyrymbum" --play 2> "$work/error" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l < "$work/error")" -eq 1 ] || fail "an argument: status $status"

# On a UTF-8 terminal, through a link to the installed console.
if ! command -v tmux > /dev/null; then
    echo "no tmux: the console is not played on a terminal"
    exit 0
fi
"$(dirname "$0")/../terminal/check_terminal.sh" "$work/bin/tyrymbum" \
    "$work/root/usr/lib/games/tyrymbum/tyrymbum"
