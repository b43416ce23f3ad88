#!/usr/bin/env bash
# Measures what the console of UTF-8 terminals adds to the game's time, on a
# pseudo-terminal (bench/pty_session.c) as a player's terminal would type,
# beside the bare game, the bare game again (the A/A pair: what a ratio or a
# difference is worth on this machine) and the floor of any relay between
# two terminals (bench/pty_relay.c: the bytes copied as they are, nothing
# converted or handled: what a console that relayed would cost at least; the
# console starts the game on the terminal itself). Each run plays each of
# the four once, in a shuffled order, and the floor of the screen's bytes
# (bench/screen_lines.c: the bare game's lines written one write each, as
# they are and in UTF-8, nothing read) with them when streaming:
# - streaming: a long scripted session typed as fast as the terminal takes
#   it, until the game has ended, on two cores and on one (the program, the
#   game and the terminal's reader all on the first of the two); the median
#   time and processor time, and each program's time over the game's of the
#   same run, the median of those ratios;
# - a typed line to its answer, a line at a time as a player types: the
#   median of each run, and its difference from the game's run beside it,
#   the median of those;
# - the system calls a typed line costs the program itself (strace -c of
#   the program alone, a session of every line against an empty one,
#   divided by the lines);
# - the resident memory at its highest (VmHWM) of each program and of the
#   game under it, read while the session still runs.
#   bench/console.sh [rounds] [runs]
# TYRYMBUM_BENCH_BUILD names the build tree to measure as it is, instead of
# building build/; TYRYMBUM_BENCH_CORES the two cores to measure on (0,1).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-200}
runs=${2:-15}
build=${TYRYMBUM_BENCH_BUILD:-}
cores=${TYRYMBUM_BENCH_CORES:-0,1}
one_core=${cores%%[,-]*}
if [ -z "$build" ]; then
    cmake --preset default > /dev/null
    cmake --build --preset default --target tyrymbum console_launcher > /dev/null
    build=build
fi
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -o "$work/pty_session" bench/pty_session.c
gcc -O2 -DRELAYED="\"$build/tyrymbum\"" -o "$work/floor" bench/pty_relay.c
gcc -O2 -o "$work/screen_lines" bench/screen_lines.c
declare -A program=([game]=$build/tyrymbum [again]=$build/tyrymbum
    [console]=$build/launcher/tyrymbum [floor]=$work/floor
    [lines]=$work/lines [utf8_lines]=$work/utf8_lines)
names=(game again console floor)
for _ in $(seq "$rounds"); do cat tests/sessions/every_ending.txt; done > "$work/session"
# The bare game's screen of the session, and the same text in UTF-8.
"$build/tyrymbum" < "$work/session" > "$work/screen" || true
python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode("cp866").encode())' \
    < "$work/screen" > "$work/utf8_screen"
for name in lines utf8_lines; do
    screen=$work/screen
    [ "$name" = lines ] || screen=$work/utf8_screen
    printf '#!/bin/sh\nexec "%s" "%s"\n' "$work/screen_lines" "$screen" > "$work/$name"
    chmod +x "$work/$name"
done
steps=tests/sessions/every_ending.txt
export LANG=C.UTF-8 LC_ALL=C.UTF-8

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# The median of a measure (field of a file), of its ratio to the game's run
# beside it, of its difference from it.
field() { cut -d' ' -f"$2" "$work/$1" | median; }
ratio() { paste -d' ' "$work/$1" "$work/$2" | awk -v f="$3" -v n="$(head -1 "$work/$1" | wc -w)" '{print $(n + f) / $f}' | median; }
difference() { paste -d' ' "$work/$1" "$work/$2" | awk -v f="$3" -v n="$(head -1 "$work/$1" | wc -w)" '{print $(n + f) - $f}' | median; }

for _ in $(seq "$runs"); do
    for name in $(printf '%s\n' "${names[@]}" lines utf8_lines | shuf); do
        taskset -c "$cores" "$work/pty_session" "$work/session" "${program[$name]}" >> "$work/$name.two"
        taskset -c "$one_core" "$work/pty_session" "$work/session" "${program[$name]}" >> "$work/$name.one"
        # The screen floor answers no typed line.
        case $name in lines | utf8_lines) continue ;; esac
        taskset -c "$cores" "$work/pty_session" "$steps" "${program[$name]}" steps >> "$work/$name.steps"
    done
done
lines=$(cut -d' ' -f2 "$work"/*.two "$work"/*.one | sort -u)
if [ "$(wc -l <<< "$lines")" -ne 1 ]; then
    echo "the screens differ in lines:" >&2
    for file in "$work"/*.two "$work"/*.one; do
        echo "  ${file##*/}:" $(cut -d' ' -f2 "$file") >&2
    done
    exit 1
fi
echo "Measured $(date -u +%Y-%m-%d) on cores $cores of $(nproc): $rounds rounds of every ending,"
echo "$lines lines on the screen, $runs runs, each program once a run in a shuffled order; medians:"
awk -v d="$(field game.two 1)" -v c="$(field console.two 1)" -v dp="$(field game.two 3)" \
    -v cp="$(field console.two 3)" -v l="$lines" '
BEGIN {
    printf "| streaming on two cores | game | through the console | added per line shown |\n"
    printf "|---|---|---|---|\n"
    printf "| time to the end | %.1f ms | %.1f ms | %.4f ms |\n", d / 1e6, c / 1e6, (c - d) / l / 1e6
    printf "| processor time | %.1f ms | %.1f ms | %.4f ms |\n", dp / 1e6, cp / 1e6, (cp - dp) / l / 1e6
}'
echo
echo "| streaming, time to the end | game | console / game | floor relay / game | game / game (A/A) | console / floor relay | screen floor: UTF-8 / as they are |"
echo "|---|---|---|---|---|---|---|"
for cores_used in two one; do
    awk -v w="$cores_used" -v d="$(field "game.$cores_used" 1)" -v c="$(ratio "game.$cores_used" "console.$cores_used" 1)" \
        -v f="$(ratio "game.$cores_used" "floor.$cores_used" 1)" -v a="$(ratio "game.$cores_used" "again.$cores_used" 1)" \
        -v o="$(ratio "floor.$cores_used" "console.$cores_used" 1)" \
        -v u="$(ratio "lines.$cores_used" "utf8_lines.$cores_used" 1)" '
    BEGIN { printf "| on %s core%s | %.1f ms | %.3f | %.3f | %.3f | %.3f | %.3f |\n", w, w == "one" ? "" : "s", d / 1e6, c, f, a, o, u }'
done
echo
awk -v s="$(field game.steps 2)" -v d="$(field game.steps 1)" -v c="$(field console.steps 1)" \
    -v f="$(field floor.steps 1)" -v dc="$(difference game.steps console.steps 1)" \
    -v df="$(difference game.steps floor.steps 1)" -v da="$(difference game.steps again.steps 1)" \
    -v dcf="$(difference floor.steps console.steps 1)" '
BEGIN {
    printf "| a typed line to its answer (%d lines a run) | game | console | floor relay | game again |\n", s
    printf "|---|---|---|---|---|\n"
    printf "| median | %.1f us | %.1f us | %.1f us | |\n", d / 1e3, c / 1e3, f / 1e3
    printf "| added, paired with the game | | %+.1f us | %+.1f us | %+.1f us (A/A) |\n", dc / 1e3, df / 1e3, da / 1e3
    printf "| added, paired with the floor relay | | %+.1f us | | |\n", dcf / 1e3
}'
echo
# The system calls of the program alone: those of the whole session less
# those of an empty one (the opening and the end of input), a line each.
if command -v strace > /dev/null; then
    : > "$work/empty"
    calls() {
        printf '#!/bin/sh\nexec strace -c -o "%s" "%s"\n' "$work/calls.$2" "${program[$1]}" > "$work/traced"
        chmod +x "$work/traced"
        "$work/pty_session" "$3" "$work/traced" steps > /dev/null
        awk '$1 ~ /^[0-9.]+$/ && NF >= 5 && $NF != "total" { print $NF, $4 }' \
            "$work/calls.$2" > "$work/calls.$2.counted"
    }
    per_line() {
        calls "$1" session "$steps"
        calls "$1" empty "$work/empty"
        awk -v l="$(field game.steps 2)" '
        FNR == NR { before[$1] = $2; next }
        { after[$1] = $2 }
        END {
            for (name in after) { added = (after[name] - before[name]) / l; if (added != 0) { total += added; parts = parts sprintf("%s%s %.2f", parts == "" ? "" : ", ", name, added) } }
            printf "%.2f (%s)", total, parts
        }' "$work/calls.empty.counted" "$work/calls.session.counted"
    }
    echo "| system calls a typed line (strace -c) | game | console | floor relay |"
    echo "|---|---|---|---|"
    echo "| the program alone | $(per_line game) | $(per_line console) | $(per_line floor) |"
    echo
fi
echo "| resident at its highest (VmHWM) while a session runs | game | console | floor relay |"
echo "|---|---|---|---|"
echo "| the program | $(field game.steps 3) KiB | $(field console.steps 3) KiB | $(field floor.steps 3) KiB |"
echo "| the game under it | | $(field console.steps 4) KiB | $(field floor.steps 4) KiB |"
