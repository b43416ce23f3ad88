#!/usr/bin/env bash
# The Windows zip that cpack makes of a build unpacks into a folder of its
# own name, with the game, tyrymbum.cmd, a readme that says in Russian and in
# English to start tyrymbum.cmd, and the licence, as Windows texts (CR LF);
# the command file, run by cmd under Wine as the readme says, plays the
# game's bytes and ends with its exit status; started as Explorer starts it,
# it then keeps the window until a key is pressed, with a Russian line that
# says so. The zip's members carry no extra fields (no owners, no times of
# the packager's files), and the package folder gets the zip alone.
# (Wine's console, with no window, has no code page to switch: chcp fails
# there, and the command file must go on all the same. Wine's cmd has no
# CMDCMDLINE of its own: the cases give it the command line that cmd has
# when Explorer, a console or another command file starts it.)
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
# (The scratch folder by a name of its own: "work" moves into the zip's folder.)
scratch=$work
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export WINEPREFIX=$build/wine
wine_sh=$(cd "$(dirname "$0")" && pwd)/wine.sh

cpack --config "$build/CPackConfig.cmake" -B "$work/package" > /dev/null
zip=$(ls "$work"/package/*.zip)
[ "$(cd "$work/package" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')" = "$(basename "$zip") " ] ||
    fail "the package folder holds: $(cd "$work/package" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')"
echo "package: $(basename "$zip")"
members=$(zipinfo -1 "$zip" | wc -l)
[ "$(zipinfo -v "$zip" | grep -c '^  length of extra field: *0 bytes$')" -eq "$members" ] &&
    ! zipinfo -v "$zip" | grep -i 'universal time\|extended-timestamp\|UID/GID' > /dev/null ||
    fail "zip members with extra fields: $(zipinfo -v "$zip" | grep -i 'extra field\|time\|UID' | sort | uniq -c)"
mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip")
folder=$(basename "$zip" .zip)
[ "$(cd "$work/unpacked" && ls -A)" = "$folder" ] ||
    fail "the zip unpacks into: $(cd "$work/unpacked" && ls -A | tr '\n' ' ')"
work=$work/unpacked/$folder
[ "$(cd "$work" && ls -A | tr '\n' ' ')" = "LICENSE.txt README.txt tyrymbum.cmd tyrymbum.exe " ] ||
    fail "the zip's folder holds: $(cd "$work" && ls -A | tr '\n' ' ')"
for text in README.txt LICENSE.txt; do
    # Every line ends with CR LF, the last one too.
    [ "$(tail -c 2 "$work/$text" | od -An -c | tr -d ' ')" = '\r\n' ] &&
        [ "$(grep -c $'\r$' "$work/$text")" -eq "$(wc -l < "$work/$text")" ] ||
        fail "$text is not a Windows text"
done
grep -q 'Запускайте игру файлом tyrymbum.cmd' "$work/README.txt" &&
    grep -q 'Start the game with tyrymbum.cmd' "$work/README.txt" ||
    fail "the readme does not say to start tyrymbum.cmd"
grep -q 'Запущенный двойным щелчком, tyrymbum.cmd после игры не закрывает окно' "$work/README.txt" &&
    grep -q 'Запущенный из открытой консоли, он кончается сразу' "$work/README.txt" &&
    grep -q 'Started by a double-click, tyrymbum.cmd keeps its window open' "$work/README.txt" &&
    grep -q 'Started from an open console, it ends at once' "$work/README.txt" ||
    fail "the readme does not say when the window stays"
# The line shown before the key, in code page 866 as the console shows it.
tr -d '\r' < "$work/tyrymbum.cmd" | iconv -f CP866 -t UTF-8 |
    grep -qx 'echo Нажмите любую клавишу, чтобы закрыть окно\.' ||
    fail "tyrymbum.cmd has no line in code page 866 that asks for a key"
grep -q '^MIT License' "$work/LICENSE.txt" || fail "LICENSE.txt is not the licence"
session=$'2\n\nabc\n'
status=0
printf '%s' "$session" | "$wine_sh" "$work/tyrymbum.exe" > "$work/direct.out" 2> "$work/direct.err" ||
    status=$?
[ "$status" -eq 106 ] || fail "the game ended with $status"

# How it was started | the command line cmd has then | whether it waits for a key.
folder='Z:'$(tr / '\\' <<< "$work")
while IFS='|' read -r how line waits; do
    rm -f "$work/input" "$work/cmd.out" "$work/cmd.err" "$work/status"
    mkfifo "$work/input"
    (
        cd "$work"
        status=0
        if [ "$line" = none ]; then
            "$wine_sh" cmd /c tyrymbum.cmd || status=$?
        else
            CMDCMDLINE=$line "$wine_sh" cmd /c tyrymbum.cmd || status=$?
        fi < "$work/input" > "$work/cmd.out" 2> "$work/cmd.err"
        echo "$status" > "$work/status"
    ) &
    exec 9> "$work/input"
    printf '%s' "$session" >&9
    if [ "$waits" = waits ]; then
        # The game's bytes, a blank line and the line that asks for a key;
        # then nothing ends until a key comes.
        for _ in $(seq 300); do
            [ "$(wc -c < "$work/cmd.out")" -gt "$(($(wc -c < "$work/direct.out") + 3))" ] && break
            [ -f "$work/status" ] && break
            sleep 0.1
        done
        sleep 1
        [ ! -f "$work/status" ] || fail "$how: the command file ended before a key ($(cat "$work/status"))"
        cmp -s -n "$(wc -c < "$work/direct.out")" "$work/direct.out" "$work/cmd.out" ||
            fail "$how: the command file changes the game's output"
        tail -c +$(($(wc -c < "$work/direct.out") + 1)) "$work/cmd.out" | tr -d '\r' |
            awk 'NR == 1 && $0 != "" { bad = 1 } NR == 2 && !/[.]$/ { bad = 1 } END { exit bad || NR != 2 }' ||
            fail "$how: after the game: $(tail -c +$(($(wc -c < "$work/direct.out") + 1)) "$work/cmd.out" | od -c)"
        printf 'x' >&9
    fi
    exec 9>&-
    wait
    [ "$(cat "$work/status")" -eq 106 ] || fail "$how: the command file ended with $(cat "$work/status"), not 106"
    [ "$waits" = waits ] || cmp -s "$work/direct.out" "$work/cmd.out" ||
        fail "$how: the command file changes the game's output: $(tail -c 200 "$work/cmd.out" | od -c)"
    grep -q '^Runtime error 106 at \$' "$work/cmd.err" || fail "$how: no report: $(cat "$work/cmd.err")"
    echo "tyrymbum.cmd, $how: the game's bytes and exit status 106${waits:+, after a key}"
done <<EOF
started from Explorer|C:\windows\system32\cmd.exe /c ""$folder\tyrymbum.cmd" "|waits
typed in an open console|C:\windows\system32\cmd.exe|
called by another command file|C:\windows\system32\cmd.exe /c "$folder\play.cmd"|
by Wine's cmd, with no command line|none|
EOF
