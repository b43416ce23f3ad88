#!/usr/bin/env bash
# Measures what the console of UTF-8 terminals adds to the game's time: a
# long scripted session typed on a pseudo-terminal, played by the game
# directly and through the console (build/launcher/tyrymbum), in turns; the
# difference of the medians divided by the lines the screen shows, for the
# time until the game has ended and for the processor time of the processes
# (the console's own work); and, typed a line at a time as a player types,
# the time from a line to its answer's first byte, the median of each run
# paired with the bare game's run beside it.
#   bench/console.sh [rounds] [runs]
# TYRYMBUM_BENCH_BUILD names the build tree to measure as it is, instead of
# building build/.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-200}
runs=${2:-15}
build=${TYRYMBUM_BENCH_BUILD:-}
if [ -z "$build" ]; then
    cmake --preset default > /dev/null
    cmake --build --preset default --target tyrymbum console_launcher > /dev/null
    build=build
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -o "$work/pty_session" bench/pty_session.c
for _ in $(seq "$rounds"); do cat tests/sessions/every_ending.txt; done > "$work/session"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
for _ in $(seq "$runs"); do
    taskset -c 0,1 "$work/pty_session" "$work/session" "$build/tyrymbum" >> "$work/direct"
    taskset -c 0,1 "$work/pty_session" "$work/session" "$build/launcher/tyrymbum" >> "$work/console"
done
direct_lines=$(cut -d' ' -f2 "$work/direct" | sort -u)
console_lines=$(cut -d' ' -f2 "$work/console" | sort -u)
if [ "$direct_lines" != "$console_lines" ] || [ "$(wc -l <<< "$direct_lines")" -ne 1 ]; then
    echo "the screens differ: $direct_lines lines directly, $console_lines through the console" >&2
    exit 1
fi
direct=$(cut -d' ' -f1 "$work/direct" | median)
console=$(cut -d' ' -f1 "$work/console" | median)
direct_cpu=$(cut -d' ' -f3 "$work/direct" | median)
console_cpu=$(cut -d' ' -f3 "$work/console" | median)
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores: $rounds rounds of every ending,"
echo "$direct_lines lines on the screen, $runs runs each, medians:"
awk -v d="$direct" -v c="$console" -v dp="$direct_cpu" -v cp="$console_cpu" -v l="$direct_lines" '
BEGIN {
    printf "| measure | game | through the console | added per line shown |\n"
    printf "|---|---|---|---|\n"
    printf "| time to the end | %.1f ms | %.1f ms | %.4f ms |\n", d / 1e6, c / 1e6, (c - d) / l / 1e6
    printf "| processor time | %.1f ms | %.1f ms | %.4f ms |\n", dp / 1e6, cp / 1e6, (cp - dp) / l / 1e6
}'
for _ in $(seq "$runs"); do
    taskset -c 0,1 "$work/pty_session" tests/sessions/every_ending.txt "$build/tyrymbum" steps >> "$work/direct_steps"
    taskset -c 0,1 "$work/pty_session" tests/sessions/every_ending.txt "$build/launcher/tyrymbum" steps \
        >> "$work/console_steps"
done
direct_step=$(cut -d' ' -f1 "$work/direct_steps" | median)
console_step=$(cut -d' ' -f1 "$work/console_steps" | median)
added_step=$(paste -d' ' "$work/direct_steps" "$work/console_steps" | awk '{print $3 - $1}' | median)
awk -v d="$direct_step" -v c="$console_step" -v a="$added_step" -v s="$(cut -d' ' -f2 "$work/direct_steps" | head -1)" '
BEGIN {
    printf "| a typed line to its answer (%d lines a run) | %.1f us | %.1f us | %+.1f us (paired runs) |\n", s, d / 1e3, c / 1e3, a / 1e3
}'
