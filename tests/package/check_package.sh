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

(cd "$build" && cpack -G DEB -B "$work/package" > /dev/null)
deb=$(ls "$work"/package/tyrymbum_*.deb)
ls "$work"/package/tyrymbum-dbgsym_*.*deb > /dev/null || fail "no debug symbol package"
dpkg-deb -x "$deb" "$work/root"
[ "$(listing "$work/root/usr")" = "$expected" ] || fail "package holds: $(listing "$work/root/usr")"
[ "$(dpkg-deb -f "$deb" Package Section Depends)" = \
    $'Package: tyrymbum\nSection: games\nDepends: libc6 (>= 2.34)' ] ||
    fail "control: $(dpkg-deb -f "$deb" Package Section Depends)"
echo "package: $(basename "$deb")"
if command -v lintian > /dev/null; then
    lintian --pedantic -I --fail-on error,warning "$deb" || fail "lintian"
    echo "lintian: no error, no warning"
fi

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
