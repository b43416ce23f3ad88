#!/usr/bin/env bash
# The WebAssembly module imports from its host exactly what the platform
# layer calls (read, write, exit and the stack trace) and nothing of any C
# library, and keeps within its 16 KB budget; the page's size is reported.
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
if [ "$size" -gt 16384 ]; then
    echo "FAIL: the module is over 16384 bytes"
    exit 1
fi
