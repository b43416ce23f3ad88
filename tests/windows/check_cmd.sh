#!/usr/bin/env bash
# The Windows zip that cpack makes of a build holds the game and tyrymbum.cmd, and the command file, run
# by cmd under Wine, plays the game's bytes and ends with its exit status.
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
work=$work/unpacked
(cd "$work" && unzip -q "$zip")
[ "$(cd "$work" && ls | tr '\n' ' ')" = "tyrymbum.cmd tyrymbum.exe " ] ||
    fail "the zip holds: $(cd "$work" && ls | tr '\n' ' ')"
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
