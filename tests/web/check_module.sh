#!/usr/bin/env bash
# The WebAssembly module imports from its host exactly what the platform
# layer calls (read, write, exit and the stack trace) and nothing of any C
# library, and keeps within its 12 KB budget, and the page within 64 KiB (65,536)
# bytes.
set -euo pipefail
build=$1
module=$build/tyrymbum.wasm
imports=$(wasm-objdump -j Import -x "$module" | sed -n 's/.* <- \(.*\)$/\1/p' | sort | tr '\n' ' ')
expected='host.exit host.read host.trace host.write '
if [ "$imports" != "$expected" ]; then
    echo "FAIL: the module imports: $imports"
    exit 1
fi
size=$(stat -c %s "$module")
page=$(stat -c %s "$build/tyrymbum.html")
echo "imports: $imports; module $size bytes; page $page bytes"
if [ "$size" -gt 12288 ]; then
    echo "FAIL: the module is over 12288 bytes"
    exit 1
fi
if [ "$page" -gt 65536 ]; then
    echo "FAIL: the page is over 65536 bytes"
    exit 1
fi
# The names of the routines stay in the debug module only.
if wasm-objdump -h "$module" | grep -q '"name"'; then
    echo "FAIL: the module keeps its name section"
    exit 1
fi
if ! wasm-objdump -h "$build/tyrymbum.debug.wasm" | grep -q '"name"'; then
    echo "FAIL: the debug module has no name section"
    exit 1
fi
