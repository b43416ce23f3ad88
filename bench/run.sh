#!/usr/bin/env bash
# Measures the game's budgets and speed and prints them as a table:
#   bench/run.sh [rounds] [runs]
# For each Linux build found (build/, build-linux32/): system calls per line
# written and per input byte read (strace), heap allocations (valgrind), peak
# resident memory (VmHWM), instructions per line (callgrind), and the time of
# a long scripted session beside a floor program that makes the same reads
# and writes and nothing else: alternating runs, the median of the per-round
# ratios, output to /dev/null and to a pipe read on another core. Then the
# size of every executable found. TYRYMBUM_BENCH_BUILD names a build tree to
# measure as it is, instead of building build/.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-2000}
runs=${2:-15}
counted_rounds=100 # strace, valgrind and callgrind are slow; the counts scale
tools/install-missing.sh cmake make g++ gcc valgrind strace util-linux > /dev/null
builds=()
if [ -n "${TYRYMBUM_BENCH_BUILD:-}" ]; then
    builds=("$TYRYMBUM_BENCH_BUILD")
else
    cmake --preset default > /dev/null
    cmake --build --preset default --target tyrymbum > /dev/null
    builds=(build)
    [ -x build-linux32/tyrymbum ] && builds+=(build-linux32)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -o "$work/floor" bench/floor.c
# A 32-bit build is measured against a 32-bit floor.
gcc -O2 -m32 -o "$work/floor32" bench/floor.c 2> /dev/null || cp "$work/floor" "$work/floor32"

round=tests/sessions/every_ending.txt
for _ in $(seq "$rounds"); do cat "$round"; done > "$work/session"
for _ in $(seq "$counted_rounds"); do cat "$round"; done > "$work/counted"

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
elapsed_ns() {
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    echo $((end - start))
}
to_null() { taskset -c 0 "$@" < "$work/session" > /dev/null; }
to_pipe() { taskset -c 0 "$@" < "$work/session" | taskset -c 1 cat > /dev/null; }
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$@" < "$work/counted" \
        > /dev/null 2>&1
    sed -n 's/^summary: //p' "$work/callgrind"
}

echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores; counts over $counted_rounds rounds"
echo "of every ending, times over $rounds rounds ($(stat -c %s "$work/session") input bytes),"
echo "$runs runs each of the game and the floor, in turns."
for build in "${builds[@]}"; do
    game=$build/tyrymbum
    floor=$work/floor
    [ "$(od -An -t x1 -j 4 -N 1 "$game" | tr -d ' ')" = 01 ] && floor=$work/floor32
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
    (cat "$work/counted"; sleep 1) | "$game" > /dev/null &
    pid=$!
    sleep 0.5
    peak_kib=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    wait "$pid" || true
    game_ir=$(instructions "$game")
    floor_ir=$(instructions "$floor" "$work/counted")

    null_ratios=()
    pipe_ratios=()
    for _ in $(seq "$runs"); do
        g=$(elapsed_ns to_null "$game")
        f=$(elapsed_ns to_null "$floor" "$work/transcript")
        null_ratios+=("$(awk -v g="$g" -v f="$f" 'BEGIN {printf "%.4f", g / f}')")
        f=$(elapsed_ns to_pipe "$floor" "$work/transcript")
        g=$(elapsed_ns to_pipe "$game")
        pipe_ratios+=("$(awk -v g="$g" -v f="$f" 'BEGIN {printf "%.4f", g / f}')")
    done
    null=$(printf '%s\n' "${null_ratios[@]}" | median)
    pipe=$(printf '%s\n' "${pipe_ratios[@]}" | median)

    echo
    echo "$game:"
    echo
    echo "| measure | value |"
    echo "|---|---|"
    echo "| lines written / writes | $lines / $writes ($(awk -v w="$writes" -v l="$lines" 'BEGIN {printf "%.3f", w / l}') per line) |"
    echo "| input bytes / reads | $bytes / $reads ($(awk -v r="$reads" -v b="$bytes" 'BEGIN {printf "%.5f", r / b}') per byte; 1/256 = 0.00391) |"
    echo "| other calls after start-up | $others |"
    echo "| heap allocations | $allocs |"
    echo "| peak resident memory (VmHWM) | $peak_kib KiB |"
    echo "| instructions per line, game / floor | $(awk -v i="$game_ir" -v l="$lines" 'BEGIN {printf "%.1f", i / l}') / $(awk -v i="$floor_ir" -v l="$lines" 'BEGIN {printf "%.1f", i / l}') |"
    echo "| game / floor, output to /dev/null | $null (median of $runs) |"
    echo "| game / floor, output to a pipe | $pipe (median of $runs) |"
done

echo
echo "| executable | bytes |"
echo "|---|---|"
for program in build/tyrymbum build-linux32/tyrymbum build-windows/tyrymbum.exe \
    build-windows32/tyrymbum.exe; do
    [ -f "$program" ] && echo "| $program | $(stat -c %s "$program") |"
done
exit 0
