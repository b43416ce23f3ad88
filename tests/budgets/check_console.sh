#!/usr/bin/env bash
# The console of UTF-8 terminals as a program of its own, like the game: no
# program interpreter and no dynamic section (no library at all, on any
# Linux of its processor), at most 64 KiB stripped; and, where it runs on
# this host, at most 128 KiB resident at its peak while it relays a session
# on a pseudo-terminal (VmHWM of its own process).
#   check_console.sh CONSOLE [GAME]   (GAME beside it: resident memory too)
set -euo pipefail
console=$1
game=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# (llvm-readelf reads the programs of every processor.)
headers=$(llvm-readelf --program-headers "$console")
! grep -qE '^ *INTERP ' <<< "$headers" || fail "$console names a program interpreter"
! grep -qE '^ *DYNAMIC ' <<< "$headers" || fail "$console has a dynamic section"
echo "$console: no interpreter, no dynamic section"

llvm-strip -o "$work/stripped" "$console"
size=$(stat -c %s "$work/stripped")
[ "$size" -le 65536 ] || fail "stripped, $size bytes: over 64 KiB"
echo "stripped: $size bytes (at most 65536)"

[ -n "$game" ] || exit 0
# A session typed on a pseudo-terminal of its own, the console's peak
# resident memory read as the game's last answer shows, then the end of
# input.
python3 - "$console" << 'PYTHON'
import os, pty, select, sys, time

console = sys.argv[1]
pid, master = pty.fork()
if pid == 0:
    os.environ["LANG"] = "C.UTF-8"
    os.environ.pop("LC_ALL", None)
    os.execv(console, [console])
screen = b""
def pump(until, seconds=5.0):
    global screen
    deadline = time.monotonic() + seconds
    while (until is None or until not in screen) and time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                screen += os.read(master, 65536)
            except OSError:
                break
    return until is not None and until in screen
def settle(seconds):
    """What comes to the screen for a while (nothing ends the wait)."""
    pump(None, seconds)
opened = pump("Введите".encode())
for answer in ["1", "1", "1", "1", "1"]:
    os.write(master, answer.encode() + b"\r")
    settle(0.3)
with open("/proc/%d/status" % pid) as status:
    peak = [line.split()[1] for line in status if line.startswith("VmHWM:")][0]
os.write(master, b"\x04")
settle(1.0)
_, ended = os.waitpid(pid, 0)
if not opened:
    print("FAIL: the opening never showed: %r" % screen[-200:])
    sys.exit(1)
print("resident at its peak while relaying: %s KiB (at most 128)" % peak)
if int(peak) > 128:
    print("FAIL: over 128 KiB")
    sys.exit(1)
PYTHON
