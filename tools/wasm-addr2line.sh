#!/usr/bin/env bash
# Names the routine and source line of each address in a report of the
# WebAssembly build, in the form of addr2line (-f and -i are always on):
#   tools/wasm-addr2line.sh [-a] [-f] [-i] -e build-web/tyrymbum.wasm ADDRESS...
# (-e may name the module's runner, tyrymbum.mjs, as well.) A report's
# address is an offset into the module file; the debug module beside it
# (TYRYMBUM.debug.wasm, the same code) holds the line table, whose offsets
# count from the start of the code section: llvm-symbolizer is given those.
set -euo pipefail
program=
addresses=false
while getopts "afie:" option; do
    case $option in
    a) addresses=true ;;
    e) program=$OPTARG ;;
    *) ;;
    esac
done
shift $((OPTIND - 1))
base=${program%.mjs}
base=${base%.wasm}
# "     Code start=0x00000188 end=...": where the code section's contents begin.
code=$(wasm-objdump -h "$base.wasm" | sed -n 's/^ *Code start=\(0x[0-9a-f]*\).*/\1/p')
for address in "$@"; do
    if $addresses; then
        printf '0x%08x\n' $((address))
    fi
    llvm-symbolizer --obj="$base.debug.wasm" --output-style=GNU --functions --inlines \
        "$(printf '0x%x' $((address - code)))"
done
