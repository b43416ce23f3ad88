#!/usr/bin/env bash
# Measures what the console of UTF-8 terminals adds to the game's time: a
# long scripted session typed on a pseudo-terminal, played by the game
# directly and through the console (build/launcher/tyrymbum), in turns; the
# difference of the medians divided by the lines the screen shows.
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
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores: $rounds rounds of every ending,"
echo "$direct_lines lines on the screen, $runs runs each, medians:"
awk -v d="$direct" -v c="$console" -v l="$direct_lines" 'BEGIN {
    printf "| game on a pseudo-terminal | %.1f ms |\n", d / 1e6
    printf "| through the console | %.1f ms |\n", c / 1e6
    printf "| added per line shown | %.4f ms |\n", (c - d) / l / 1e6
}'
