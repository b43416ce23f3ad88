#!/usr/bin/env bash
# Measures the game against the floors of the same work and prints tables:
#   bench/run.sh [rounds] [runs]
# A floor makes the game's very reads and writes of a session, in the same
# order, and nothing else; its data (the lines, the order, the read sizes) is
# recorded from a run of the game at bench time (traced by strace,
# floor_data.pl). The physical floor is a static program without the C
# library, its system calls inline (physical_floor.cpp, with the numbers of
# the game's pair); the C-library floor
# makes them through the C library (floor.c). Both are built for the
# processor of each build measured: build/ and, when built, build-linux32/.
#
# Before it measures, the bench checks that each floor writes the game's
# output byte for byte and that its reads and writes (strace) are the
# game's, call for call; it fails when they are not. Then, per build: the
# budgets (calls per line and per input byte, heap allocations), the
# instructions per line (callgrind), peak resident memory (VmHWM), start-up
# (first byte and whole run of a one-line session), and the time of a long
# session to /dev/null, a file and a pipe: in rounds that run each program
# once, in an order shuffled each round, pinned to one core (bench/timer.c),
# the median of the per-round ratios with the quartiles in brackets. Each
# floor runs twice a round, and beside each ratio to a floor stands that
# floor's A/A pair, its second run against its first: how far the same
# program's times part on this machine now. When build-web/ holds the node
# runner: the runner against a JavaScript floor (floor.mjs). Last, the size
# of every executable found.
#
# TYRYMBUM_BENCH_BUILD names the build trees to measure as they are (separated
# by colons), instead of building build/; TYRYMBUM_BENCH_WEB the web build
# tree (empty: none);
# TYRYMBUM_BENCH_CORE the core the programs run on (the timer takes the next);
# TYRYMBUM_BENCH_SEED the seed of the rounds' orders (printed; the time when
# unset).
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$PWD/bench
rounds=${1:-2000}
runs=${2:-15}
counted_rounds=$((rounds < 100 ? rounds : 100)) # strace and callgrind are slow; counts scale
startup_runs=$((10 * runs + 1))
# The last two cores: away from the first, where pinned jobs tend to go.
cores=$(nproc)
core=${TYRYMBUM_BENCH_CORE:-$((cores > 1 ? cores - 2 : 0))}
web=${TYRYMBUM_BENCH_WEB-build-web}
export TYRYMBUM_BENCH_SEED=${TYRYMBUM_BENCH_SEED:-$(date +%s)}
tools/install-missing.sh cmake make g++ gcc valgrind strace binutils llvm > /dev/null
builds=()
if [ -n "${TYRYMBUM_BENCH_BUILD:-}" ]; then
    IFS=: read -ra listed <<< "$TYRYMBUM_BENCH_BUILD"
    for build in "${listed[@]}"; do
        [ -z "$build" ] || builds+=("$build")
    done
else
    cmake --preset default > /dev/null
    cmake --build --preset default --target tyrymbum > /dev/null
    builds=(build)
    # The other trees, brought up to date with the sources.
    if [ -x build-linux32/tyrymbum ]; then
        cmake --build --preset linux32 --target tyrymbum > /dev/null
        builds+=(build-linux32)
    fi
    for preset in windows windows32; do
        [ ! -f "build-$preset/tyrymbum.exe" ] ||
            cmake --build --preset "$preset" --target tyrymbum > /dev/null
    done
    if [ "$web" = build-web ] && [ -f build-web/tyrymbum.mjs ]; then
        cmake --build --preset web > /dev/null
    fi
fi
[ -n "$web" ] && [ -f "$web/tyrymbum.mjs" ] && [ -f "$web/tyrymbum.wasm" ] || web=
[ -z "$web" ] || tools/install-missing.sh nodejs > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "bench: $*" >&2
    exit 1
}

round=tests/sessions/every_ending.txt
for _ in $(seq "$rounds"); do cat "$round"; done > "$work/long"
for _ in $(seq "$counted_rounds"); do cat "$round"; done > "$work/counted"
head -n 1 "$round" > "$work/one_line"
sessions=(long counted one_line)
gcc -O2 -o "$work/timer" "$bench/timer.c"

# ELF class 1 is a 32-bit program.
machine_flags() {
    if [ "$(od -An -t x1 -j 4 -N 1 "$1" | tr -d ' ')" = 01 ]; then
        echo -m32
    fi
}

# make_floors GAME DIRECTORY: for every session, the game's transcript and
# the two floors of that session in DIRECTORY/SESSION.
make_floors() {
    local game=$1 directory=$2 flags session processor
    flags=$(machine_flags "$game")
    # The processor the game's tree was built for: the floor's own part is
    # in its folder.
    processor=$(sed -n 's/^TYRYMBUM_PROCESSOR:INTERNAL=//p' "$(dirname "$game")/CMakeCache.txt")
    [ -f "cpu/$processor/physical_floor.hpp" ] ||
        fail "the physical floor has no part for the processor '$processor' (cpu/$processor/physical_floor.hpp)"
    [ -z "$flags" ] || tools/install-missing.sh g++-multilib > /dev/null
    for session in "${sessions[@]}"; do
        local data=$directory/$session
        mkdir -p "$data"
        # Before each read of standard input: the bytes written so far and
        # the size asked for, one "OFFSET SIZE" a line.
        strace -qq -s 0 -e trace=read,write -o "$data/trace" "$game" < "$work/$session" \
            > "$data/transcript"
        perl -ne 'if (/^write\(1, .*\) += (\d+)$/) { $written += $1 }
                  elsif (/^read\(0, .*, (\d+)\) += /) { print $written + 0, " $1\n" }' \
            "$data/trace" > "$data/reads"
        perl "$bench/floor_data.pl" "$data/transcript" "$data/reads" "$data"
        # shellcheck disable=SC2086
        gcc $flags -O2 -Wa,-I"$data" -o "$data/c_floor" "$bench/floor.c" "$bench/floor_data.S"
        # shellcheck disable=SC2086
        g++ $flags -std=c++20 -O2 -static -nostdlib -ffreestanding -fno-pie -no-pie \
            -fno-stack-protector -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables \
            -I"cpu/$processor" -Wa,-I"$data" -o "$data/physical_floor" \
            "$bench/physical_floor.cpp" "$bench/floor_data.S"
    done
}

# The reads of standard input and writes to standard output of a program
# over the counted session, without their bytes.
calls() {
    strace -qq -s 0 -o "$work/trace" "$@" < "$work/counted" > /dev/null
    grep -E '^(read\(0,|write\(1,)' "$work/trace" | sed -E 's/"[^"]*"(\.\.\.)?//'
}

# check_floors GAME DIRECTORY: each floor writes the game's transcript of
# every session, and makes the game's reads and writes; the physical floor
# is static, has no interpreter, and makes no other system call at all.
check_floors() {
    local game=$1 directory=$2 session floor
    for session in "${sessions[@]}"; do
        for floor in physical_floor c_floor; do
            "$directory/$session/$floor" < "$work/$session" > "$work/floor_out" ||
                fail "$floor of the $session session of $game ended with status $?"
            cmp -s "$work/floor_out" "$directory/$session/transcript" ||
                fail "$floor of the $session session of $game: not the game's output ($(cmp "$work/floor_out" "$directory/$session/transcript" 2>&1 || true))"
        done
    done
    calls "$game" > "$work/game_calls"
    [ -s "$work/game_calls" ] || fail "no reads or writes traced of $game"
    # The physical floor last: its whole trace is looked at below.
    for floor in c_floor physical_floor; do
        calls "$directory/counted/$floor" > "$work/floor_calls"
        diff -q "$work/game_calls" "$work/floor_calls" > /dev/null ||
            fail "$floor of $game: not the game's reads and writes:"$'\n'"$(diff "$work/game_calls" "$work/floor_calls" | head -n 5)"
    done
    local others
    others=$(grep -v -E '^(execve\(|read\(0,|write\(1,|exit_group\(0\))' "$work/trace" || true)
    [ -z "$others" ] || fail "the physical floor of $game makes other calls:"$'\n'"$(head -n 3 <<< "$others")"
    if readelf -lW "$directory/counted/physical_floor" | grep -q INTERP ||
        readelf -dW "$directory/counted/physical_floor" | grep -q NEEDED; then
        fail "the physical floor of $game is not static"
    fi
}

# stats: the median of the numbers read, and their quartiles in brackets.
stats() {
    sort -g | awk -v format="${1:-%.3f}" '{v[NR] = $1}
        END {
            median = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf format " [" format "–" format "]\n", median, v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)]
        }'
}
# ratios A B: from the timer's lines, the per-round ratios of program A's
# time to program B's (column 3 the whole run, 4 the first byte).
ratios() {
    awk -v a="$1" -v b="$2" -v column="${3:-3}" '{t[$1 " " $2] = $column; r[$1]}
        END {for (k in r) printf "%.4f\n", t[k " " a] / t[k " " b]}' | stats
}
# milliseconds PROGRAM [COLUMN]: the median time of one program's runs.
milliseconds() {
    awk -v p="$1" -v column="${2:-3}" '$2 == p {print $column / 1e6}' | stats %.2f
}
per_line() { awk -v i="$1" -v l="$2" 'BEGIN {printf "%.1f", i / l}'; }

# peak_kib PROGRAM: VmHWM of the program once it has written the counted
# session's whole output (it then waits for more input, which never comes).
peak_kib() {
    local expected pid feed peak
    expected=$(stat -c %s "$2")
    rm -f "$work/fifo" && mkfifo "$work/fifo"
    "$1" < "$work/fifo" > "$work/peak_out" &
    pid=$!
    exec {feed}> "$work/fifo"
    cat "$work/counted" >&"$feed"
    for _ in $(seq 1000); do
        [ "$(stat -c %s "$work/peak_out")" -lt "$expected" ] || break
        sleep 0.01
    done
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    exec {feed}>&-
    wait "$pid"
    [ "$(stat -c %s "$work/peak_out")" -eq "$expected" ] ||
        fail "$1 did not write the counted session's output in 10 s"
    echo "$peak"
}

instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$@" < "$work/counted" \
        > /dev/null 2>&1
    sed -n 's/^summary: //p' "$work/callgrind"
}

echo "Measured $(date -u +%Y-%m-%d) on $cores cores; counts over $counted_rounds rounds"
echo "of every ending, times over $rounds rounds ($(stat -c %s "$work/long") input bytes),"
echo "$runs rounds of runs in shuffled orders (start-up: $startup_runs; TYRYMBUM_BENCH_SEED=$TYRYMBUM_BENCH_SEED),"
echo "pinned to core $core."
for build in "${builds[@]}"; do
    game=$build/tyrymbum
    floors=$work/floors_$(basename "$build")
    mkdir -p "$floors"
    make_floors "$game" "$floors"
    check_floors "$game" "$floors"
    counted=$floors/counted
    lines=$(grep -c $'\r$' "$counted/transcript")
    bytes=$(stat -c %s "$work/counted")

    strace -qq -o "$work/trace" "$game" < "$work/counted" > /dev/null
    running=$(sed -n '/^write(1, ">>>>/,$p' "$work/trace")
    writes=$(grep -c '^write(1,' <<< "$running")
    reads=$(grep -c '^read(0,' <<< "$running")
    others=$(grep -c -v -E '^(write\(1,|read\(0,|exit_group)' <<< "$running" || true)
    allocs=$(valgrind "$game" < "$work/counted" 2>&1 > /dev/null |
        sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p')

    ir=()
    peak=()
    for program in "$game" "$counted/physical_floor" "$counted/c_floor"; do
        ir+=("$(per_line "$(instructions "$program")" "$lines")")
        peak+=("$(peak_kib "$program" "$counted/transcript")")
    done

    # Program 0 is the game, 1 the physical floor, 2 the C-library floor, 3
    # and 4 the same two floors again, for their A/A pairs.
    timed() {
        local session=$1 output=$2 count=$3
        "$work/timer" "$count" "$core" "$work/$session" "$output" "$game" -- \
            "$floors/$session/physical_floor" -- "$floors/$session/c_floor" -- \
            "$floors/$session/physical_floor" -- "$floors/$session/c_floor"
    }
    timed one_line pipe "$startup_runs" > "$work/startup"
    timed long null "$runs" > "$work/null"
    timed long "$work/output_file" "$runs" > "$work/file"
    timed long pipe "$runs" > "$work/pipe"

    echo
    echo "$game:"
    echo
    echo "| measure | value |"
    echo "|---|---|"
    echo "| lines written / writes | $lines / $writes ($(awk -v w="$writes" -v l="$lines" 'BEGIN {printf "%.3f", w / l}') per line) |"
    echo "| input bytes / reads | $bytes / $reads ($(awk -v r="$reads" -v b="$bytes" 'BEGIN {printf "%.5f", r / b}') per byte; 1/256 = 0.00391) |"
    echo "| other calls after start-up | $others |"
    echo "| heap allocations | $allocs |"
    echo "| floors | the game's output byte for byte and its reads and writes call for call |"
    echo
    echo "| measure | game | physical floor | C-library floor |"
    echo "|---|---|---|---|"
    echo "| instructions per line (callgrind) | ${ir[0]} | ${ir[1]} | ${ir[2]} |"
    echo "| peak resident memory (VmHWM) | ${peak[0]} KiB | ${peak[1]} KiB | ${peak[2]} KiB |"
    echo "| one-line session, first byte (ms) | $(milliseconds 0 4 < "$work/startup") | $(milliseconds 1 4 < "$work/startup") | $(milliseconds 2 4 < "$work/startup") |"
    echo "| one-line session, whole run (ms) | $(milliseconds 0 < "$work/startup") | $(milliseconds 1 < "$work/startup") | $(milliseconds 2 < "$work/startup") |"
    echo "| long session to /dev/null (ms) | $(milliseconds 0 < "$work/null") | $(milliseconds 1 < "$work/null") | $(milliseconds 2 < "$work/null") |"
    echo
    echo "| output | game / physical floor | its A/A | game / C-library floor | its A/A |"
    echo "|---|---|---|---|---|"
    for timing in "startup:one-line session, whole run" "null:/dev/null" "file:a file" "pipe:a pipe"; do
        echo "| ${timing#*:} | $(ratios 0 1 < "$work/${timing%%:*}") | $(ratios 3 1 < "$work/${timing%%:*}") | $(ratios 0 2 < "$work/${timing%%:*}") | $(ratios 4 2 < "$work/${timing%%:*}") |"
    done
done

if [ -n "$web" ]; then
    # The JavaScript floor plays the native game's data; the runner must
    # write the same bytes.
    data=$work/floors_$(basename "${builds[0]}")
    for session in counted long; do
        "$web/tyrymbum.mjs" < "$work/$session" | cmp -s - "$data/$session/transcript" ||
            fail "the node runner's output of the $session session is not the game's"
        node "$bench/floor.mjs" "$data/$session" < "$work/$session" |
            cmp -s - "$data/$session/transcript" ||
            fail "the JavaScript floor's output of the $session session is not the game's"
    done
    # Program 0 the runner, 1 the JavaScript floor, 2 the native game, 3 and
    # 4 the floor and the native game again. The floor's node starts as the
    # runner's start starts node, with no environment: node reads some of its
    # variables at start-up (a file of extra certificates takes it some 30 ms),
    # which the runner's node never sees.
    floor=(env -i "$(command -v node)" "$bench/floor.mjs" "$data/long")
    "$work/timer" "$runs" "$core" "$work/long" null "$web/tyrymbum.mjs" -- \
        "${floor[@]}" -- "${builds[0]}/tyrymbum" -- \
        "${floor[@]}" -- "${builds[0]}/tyrymbum" > "$work/node"
    echo
    echo "$web/tyrymbum.mjs, the long session to /dev/null:"
    echo
    echo "| measure | value | its A/A |"
    echo "|---|---|---|"
    echo "| node runner / JavaScript floor | $(ratios 0 1 < "$work/node") | $(ratios 3 1 < "$work/node") |"
    echo "| node runner / native game | $(ratios 0 2 < "$work/node") | $(ratios 4 2 < "$work/node") |"
    echo "| node runner, JavaScript floor (ms) | $(milliseconds 0 < "$work/node") / $(milliseconds 1 < "$work/node") | |"
fi

# Every Linux game found, as a file and stripped (llvm-strip reads every
# processor's), against build/'s; then the other products.
echo
echo "| executable | bytes | stripped | / build/tyrymbum's |"
echo "|---|---|---|---|"
strip_host=
if [ -f build/tyrymbum ]; then
    llvm-strip -o "$work/stripped_host" build/tyrymbum
    strip_host=yes
fi
for program in build/tyrymbum build-linux32/tyrymbum build-linux-*/tyrymbum; do
    [ -f "$program" ] || continue
    if [ -n "$strip_host" ]; then
        llvm-strip -o "$work/stripped" "$program"
        echo "| $program | $(stat -c %s "$program") | $(stat -c %s "$work/stripped") | $(awk -v a="$(stat -c %s "$program")" -v b="$(stat -c %s build/tyrymbum)" -v c="$(stat -c %s "$work/stripped")" -v d="$(stat -c %s "$work/stripped_host")" 'BEGIN {printf "%.2f, %.2f", a / b, c / d}') |"
    else
        echo "| $program | $(stat -c %s "$program") | | |"
    fi
done
for program in build-windows/tyrymbum.exe build-windows32/tyrymbum.exe build-web/tyrymbum.wasm \
    build-web/tyrymbum.html; do
    [ -f "$program" ] && echo "| $program | $(stat -c %s "$program") | | |"
done
exit 0
