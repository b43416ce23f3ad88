#!/usr/bin/env bash
# The game runs on any Linux: from a root directory that holds nothing but
# the executable (no loader, no C library, no /proc, no /dev), it plays the
# session of every ending to its transcript, byte for byte.
#   check_empty_root.sh GAME [QEMU]
# With QEMU (a qemu-user program for another processor), the host's qemu runs
# the executable from the empty directory, with no library path (-L or
# QEMU_LD_PREFIX) given.
set -euo pipefail
game=$1
qemu=${2:-}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Nothing for a loader to do: no interpreter, no dynamic section.
if readelf -lW "$game" | grep -q INTERP; then fail "$game names an interpreter"; fi
if readelf -dW "$game" | grep -q 'Dynamic section'; then fail "$game has a dynamic section"; fi

mkdir "$work/root"
cp "$game" "$work/root/tyrymbum"
# The transcript as the game writes it: code page 866, CR LF line ends.
sed 's/$/\r/' "$here/../e2e/transcripts/all_endings_in_one_run.txt" |
    iconv -f UTF-8 -t CP866 > "$work/expected"

if [ -z "$qemu" ]; then
    # A root of its own, in a user namespace where this user is root.
    if unshare --user --map-root-user true 2> /dev/null; then
        run=(unshare --user --map-root-user --root="$work/root" /tyrymbum)
    else
        run=(chroot "$work/root" /tyrymbum)
    fi
else
    run=(env -u QEMU_LD_PREFIX "$qemu" "$work/root/tyrymbum")
fi
status=0
(cd "$work/root" && "${run[@]}") < "$here/../sessions/every_ending.txt" > "$work/out" \
    2> "$work/err" || status=$?
[ "$status" -eq 0 ] || fail "ended with status $status: $(head -c 300 "$work/err")"
[ ! -s "$work/err" ] || fail "wrote to standard error: $(head -c 300 "$work/err")"
cmp "$work/expected" "$work/out" || fail "not the transcript of every ending"
[ "$(ls -A "$work/root")" = tyrymbum ] || fail "the root holds more than the game now"
echo "every ending from an empty root: $(wc -c < "$work/out") bytes as the transcript"
