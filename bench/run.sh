#!/usr/bin/env bash
# Measures the game's budgets and prints them as a table:
#   bench/run.sh [rounds]
# System calls per line written and per input byte read (strace), heap
# allocations (valgrind), peak resident memory, start-up time to the first
# banner write, and the time of a long scripted session into /dev/null beside
# a floor program that makes the same reads and writes and nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-2000}
counted_rounds=100 # strace and valgrind are slow; the counts scale
tools/install-missing.sh cmake make g++ gcc valgrind strace time util-linux
cmake --preset default > /dev/null
cmake --build --preset default --target tyrymbum > /dev/null
game=build/tyrymbum
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -o "$work/floor" bench/floor.c

# Every ending once a round, each pause line empty.
round=tests/sessions/every_ending.txt
for _ in $(seq "$rounds"); do cat "$round"; done > "$work/session"
for _ in $(seq "$counted_rounds"); do cat "$round"; done > "$work/counted"
"$game" < "$work/session" > "$work/transcript"
bytes=$(stat -c %s "$work/counted")
lines=$("$game" < "$work/counted" | grep -c $'\r$')

strace -qq -o "$work/trace" "$game" < "$work/counted" > /dev/null
running=$(sed -n '/^write(1, ">>>>/,$p' "$work/trace")
writes=$(grep -c '^write(1,' <<< "$running")
reads=$(grep -c '^read(0,' <<< "$running")
others=$(grep -c -v -E '^(write\(1,|read\(0,|exit_group)' <<< "$running" || true)

allocs=$(valgrind "$game" < "$work/counted" 2>&1 > /dev/null |
    sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p')
peak_kib=$(/usr/bin/time -f %M "$game" < "$work/session" 2>&1 > /dev/null)

# Start-up: from the start of the process to its first write, the best of 20.
startup_us=999999999
for _ in $(seq 20); do
    strace -qq -ttt -e trace=execve,write -o "$work/start" "$game" < /dev/null > /dev/null
    first=$(awk '/execve\(/ {print $1; exit}' "$work/start")
    banner=$(awk '/write\(1,/ {print $1; exit}' "$work/start")
    us=$(awk -v a="$first" -v b="$banner" 'BEGIN {printf "%d", (b - a) * 1000000}')
    [ "$us" -lt "$startup_us" ] && startup_us=$us
done

# The best of 15 runs each, taken in turns, on one core, in milliseconds.
game_ms=999999999
floor_ms=999999999
elapsed_ms() {
    local start end
    start=$(date +%s%N)
    taskset -c 0 "$@" < "$work/session" > /dev/null
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}
for _ in $(seq 15); do
    ms=$(elapsed_ms "$game")
    (( ms < game_ms )) && game_ms=$ms
    ms=$(elapsed_ms "$work/floor" "$work/transcript")
    (( ms < floor_ms )) && floor_ms=$ms
done

echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores; counts over $counted_rounds rounds"
echo "of every ending, times over $rounds rounds ($(stat -c %s "$work/session") input bytes):"
echo
echo "| measure | value |"
echo "|---|---|"
echo "| lines written / writes | $lines / $writes ($(awk -v w="$writes" -v l="$lines" 'BEGIN {printf "%.3f", w / l}') per line) |"
echo "| input bytes / reads | $bytes / $reads ($(awk -v r="$reads" -v b="$bytes" 'BEGIN {printf "%.5f", r / b}') per byte; 1/256 = 0.00391) |"
echo "| other calls after start-up | $others |"
echo "| heap allocations | $allocs |"
echo "| peak resident memory | $peak_kib KiB |"
echo "| start-up to the first banner write | $startup_us µs (best of 20, under strace) |"
echo "| long session, game | $game_ms ms |"
echo "| long session, floor | $floor_ms ms |"
echo "| game / floor | $(awk -v g="$game_ms" -v f="$floor_ms" 'BEGIN {printf "%.3f", g / f}') (target at most 1.05) |"
