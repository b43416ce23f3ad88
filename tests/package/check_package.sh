#!/usr/bin/env bash
# The install and the Debian package hold the game and its manual page, and
# the installed game plays as the built one does.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
session=$'1\n1\n1\n2\n2\n\n\n2\n\nabc\n'

cmake --install "$build" --prefix "$work/prefix" > /dev/null
installed=$(cd "$work/prefix" && find . -type f | sort | tr '\n' ' ')
[ "$installed" = "./bin/tyrymbum ./share/man/man6/tyrymbum.6.gz " ] || fail "installed: $installed"

(cd "$build" && cpack -G DEB -B "$work/package" > /dev/null)
deb=$(ls "$work"/package/*.deb)
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort | tr '\n' ' ')
[ "$files" = "./usr/bin/tyrymbum ./usr/share/man/man6/tyrymbum.6.gz " ] || fail "package holds: $files"
[ "$(dpkg-deb -f "$deb" Package Section)" = $'Package: tyrymbum\nSection: games' ] ||
    fail "control: $(dpkg-deb -f "$deb" Package Section)"
echo "package: $(basename "$deb"): $files"

dpkg-deb -x "$deb" "$work/root"
# The session ends with an answer that is no number: run-time error 106.
play() {
    local status=0
    printf '%s' "$session" | "$1" > "$2" 2>&1 || status=$?
    [ "$status" -eq 106 ] || fail "$1 ended with $status, not 106"
}
play "$build/tyrymbum" "$work/built.out"
play "$work/root/usr/bin/tyrymbum" "$work/installed.out"
cmp -s "$work/built.out" "$work/installed.out" || fail "the installed game plays differently"
zcat "$work/root/usr/share/man/man6/tyrymbum.6.gz" | groff -man -ww -z ||
    fail "the manual page does not render cleanly"
echo "installed game: plays as built; manual page renders"
