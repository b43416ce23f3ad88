#!/usr/bin/env bash
# The Windows executable imports from kernel32 only, exactly the eight calls
# of the console runtime, and from no C run-time library; and it is no
# larger than its budget of 12 KB.
set -euo pipefail
objdump=$1
program=$2
expected='ExitProcess GetConsoleMode GetConsoleOutputCP GetLastError GetStdHandle ReadFile SetUnhandledExceptionFilter WriteFile'
dlls=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')
[ "$dlls" = "KERNEL32.dll " ] || { echo "FAIL: imports from: $dlls"; exit 1; }
calls=$("$objdump" -p "$program" | sed -n '/DLL Name: KERNEL32.dll/,/^$/p' |
    awk 'NR > 2 && NF >= 3 {print $3}' | sort | tr '\n' ' ')
[ "$calls" = "$expected " ] || { echo "FAIL: kernel32 calls: $calls"; exit 1; }
echo "imports: KERNEL32.dll: $calls"
size=$(stat -c %s "$program")
budget=12288
[ "$size" -le "$budget" ] || { echo "FAIL: $size bytes, over the budget of $budget"; exit 1; }
echo "size: $size bytes (budget $budget)"
