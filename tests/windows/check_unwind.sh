#!/usr/bin/env bash
# The unwind codes of the 64-bit Windows trampoline start_main, written by
# hand in its assembly, against its real prologue: the system's exception
# dispatch steps through the routine by these codes (Wine's does not, so no
# run under Wine can show a wrong one). The prologue is the leading run of
# pushes and stack allocations from the start of the routine's region; each
# must have its code, at the offset after the instruction, in reverse order,
# and the codes must cover exactly that prologue.
set -euo pipefail
tools=$1 # the prefix of the binutils, as the tree found them
program=$2
debug=${program%.exe}.debug

start=$("$tools-nm" "$debug" | awk '$3 == "start_main_frame" {print $1}')
[ -n "$start" ] || { echo "FAIL: no start_main_frame in $debug"; exit 1; }
# The function table entry of the region (not the empty one the compiler
# gives the naked routine at the same address).
unwind=$("$tools-objdump" -x "$program" |
    awk -v start="$start" '$2 == start && $3 != start {print $4; exit}')
[ -n "$unwind" ] || { echo "FAIL: no function table entry begins at $start"; exit 1; }

# The unwind information: version and flags, prologue size, count of codes,
# frame register, then two bytes a code.
bytes=$("$tools-objdump" -s -j .xdata --start-address="0x$unwind" \
    --stop-address="$(printf '0x%x' $((0x$unwind + 36)))" "$program" |
    awk '/^ [0-9a-f]+ / {for (i = 2; i <= 5 && i <= NF; ++i) if ($i ~ /^[0-9a-f]+$/) printf "%s", $i}')
byte() { echo $((0x${bytes:$(($1 * 2)):2})); }
prologue_size=$(byte 1)
count=$(byte 2)
[ "$(byte 0)" -eq 1 ] || { echo "FAIL: unwind information of version and flags $(byte 0)"; exit 1; }
[ "$(byte 3)" -eq 0 ] || { echo "FAIL: a frame register the prologue does not set"; exit 1; }
written=""
for ((i = 0; i < count; ++i)); do
    offset=$(byte $((4 + 2 * i)))
    op_info=$(byte $((5 + 2 * i)))
    written+="$offset:$((op_info & 15)):$((op_info >> 4)) "
done

# The codes the prologue's instructions call for, last instruction first.
registers=(rax rcx rdx rbx rsp rbp rsi rdi r8 r9 r10 r11 r12 r13 r14 r15)
number_of() {
    for i in "${!registers[@]}"; do
        [ "${registers[$i]}" = "$1" ] && echo "$i" && return
    done
    echo "FAIL: no register $1" >&2
    exit 1
}
expected=""
prologue_end=0
listing=$("$tools-objdump" -d --start-address="0x$start" \
    --stop-address="$(printf '0x%x' $((0x$start + 64)))" "$program" |
    awk -F'\t' '/^ +[0-9a-f]+:\t/ {gsub(/ /, "", $1); n = split($2, b, " "); print $1, n, $3}')
while read -r address length instruction operands; do
    after=$((0x${address%:} - 0x$start + length))
    case "$instruction" in
    push)
        code="$after:0:$(number_of "${operands#%}")" ;;
    sub)
        amount=${operands%%,*}
        amount=$((${amount#\$}))
        [ "${operands#*,}" = "%rsp" ] || break
        if [ "$amount" -le 128 ]; then
            code="$after:2:$((amount / 8 - 1))"
        else
            echo "FAIL: an allocation of $amount bytes, beyond what this check reads"
            exit 1
        fi ;;
    *)
        break ;;
    esac
    expected="$code $expected"
    prologue_end=$after
done <<< "$listing"

echo "start_main: prologue of $prologue_end bytes, codes $expected"
[ "$prologue_size" -eq "$prologue_end" ] ||
    { echo "FAIL: the unwind information gives a prologue of $prologue_size bytes"; exit 1; }
[ "$written" = "$expected" ] || { echo "FAIL: the unwind codes are $written"; exit 1; }
