#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in the build's own prefix
# (made once by the test command), with Wine's diagnostics silenced. A 32-bit
# program gets Wine's 32-bit loader.
set -euo pipefail
program=$1
shift
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$program")" && pwd)/wine}
export WINEDEBUG=-all
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ -f "$program" ]; then
    # The optional header's magic, after the PE signature and the 20-byte
    # file header: 0b 01 for a 32-bit image (PE32), 0b 02 for PE32+.
    pe=$(od -An -t u4 -j 60 -N 4 "$program" | tr -d ' ')
    magic=$(od -An -t x1 -j $((pe + 24)) -N 2 "$program" | tr -d ' ')
    [ "$magic" = 0b01 ] && wine=$(command -v wine || echo /usr/lib/wine/wine)
fi
server=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# A server that outlives each program by a few seconds, started apart from
# the program's standard streams: one that a program starts itself holds
# them open, and is started anew, slowly, for every program.
"$server" -p10 < /dev/null > /dev/null 2>&1 || true
exec "$wine" "$program" "$@"
