#!/usr/bin/env bash
# The game's resource budgets, measured with valgrind and strace on the real
# executable over a long scripted session from a file:
#   - no heap allocation anywhere in the process;
#   - after start-up only the calls the behaviour needs: one write per line
#     written, one read per 256 input bytes plus the read that meets the end.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

session=$(dirname "$0")/../sessions/every_ending.txt

# An answer 0 that ends its token (the prefix check must not read past it),
# then every ending once, twenty times over.
{
    printf '0\n'
    for _ in $(seq 20); do cat "$session"; done
} > "$work/session"

fail() { echo "FAIL: $*"; exit 1; }

valgrind --error-exitcode=99 "$game" < "$work/session" > /dev/null 2> "$work/valgrind" ||
    fail "valgrind: $(tail -n 3 "$work/valgrind")"
grep -q 'total heap usage: 0 allocs, 0 frees, 0 bytes allocated' "$work/valgrind" ||
    fail "heap: $(grep 'total heap usage' "$work/valgrind")"
echo "heap: 0 allocations"

strace -qq -o "$work/trace" "$game" < "$work/session" > "$work/out"
# Start-up ends where the game writes its first line.
sed -n '/^write(1, ">>>>/,$p' "$work/trace" > "$work/running"
others=$(grep -v -E '^(write\(1,|read\(0,.*, 256\) += |exit_group\(0\))' "$work/running" || true)
[ -z "$others" ] || fail "calls beyond reads and writes after start-up:"$'\n'"$others"

lines=$(grep -c $'\r$' "$work/out")
writes=$(grep -c '^write(1,' "$work/running")
[ "$writes" -eq "$lines" ] || fail "$writes writes for $lines lines"
echo "writes: $writes for $lines lines"

size=$(stat -c %s "$work/session")
reads=$(grep -c '^read(0,' "$work/running")
expected=$(( (size + 255) / 256 + 1 ))
[ "$reads" -eq "$expected" ] || fail "$reads reads for $size input bytes, expected $expected"
echo "reads: $reads for $size input bytes"
