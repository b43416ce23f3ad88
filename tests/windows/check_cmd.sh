#!/usr/bin/env bash
# The Windows zip that cpack makes of a build unpacks into a folder of its
# own name, with the game, tyrymbum.cmd, a readme that says in Russian and in
# English to start tyrymbum.cmd, and the licence, as Windows texts (CR LF);
# the command file, run by cmd under Wine as the readme says, plays the
# game's bytes and ends with its exit status.
# (Wine's console, with no window, has no code page to switch: chcp fails
# there, and the command file must go on all the same.)
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export WINEPREFIX=$build/wine
wine_sh=$(cd "$(dirname "$0")" && pwd)/wine.sh

cpack --config "$build/CPackConfig.cmake" -B "$work/package" > /dev/null
zip=$(ls "$work"/package/*.zip)
echo "package: $(basename "$zip")"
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
grep -q '^MIT License' "$work/LICENSE.txt" || fail "LICENSE.txt is not the licence"
session=$'2\n\nabc\n'
status=0
printf '%s' "$session" | "$wine_sh" "$work/tyrymbum.exe" > "$work/direct.out" 2> "$work/direct.err" ||
    status=$?
[ "$status" -eq 106 ] || fail "the game ended with $status"
status=0
printf '%s' "$session" | (cd "$work" && "$wine_sh" cmd /c tyrymbum.cmd) > "$work/cmd.out" \
    2> "$work/cmd.err" || status=$?
[ "$status" -eq 106 ] || fail "the command file ended with $status, not 106"
cmp -s "$work/direct.out" "$work/cmd.out" || fail "the command file changes the game's output"
grep -q '^Runtime error 106 at \$' "$work/cmd.err" || fail "no report: $(cat "$work/cmd.err")"
echo "tyrymbum.cmd: the game's bytes and exit status 106"
