#!/usr/bin/env bash
# The portable archive's console on any Linux: unpacked as the root of its
# own, which holds nothing but the archive's files (and the mount points of
# /dev, for the pseudo-terminals, and /proc, where the console reads its own
# file), the console needs no loader nor library, and on a UTF-8 terminal
# (tmux) it shows an ending in Cyrillic and ends with the game's status.
#   check_console_root.sh ARCHIVE [QEMU]
# With QEMU (the qemu-user program of the archive's processor), the kernel
# runs the archive's programs by it, the console's exec of the game too:
# registered for the processor's ELF files in a user namespace of the
# test's own (binfmt_misc), with the empty root as the only library path.
set -euo pipefail
archive=$(realpath "$1")
qemu=${2:+$(command -v "$2")}
work=$(mktemp -d)
socket=tyrymbum-root-$$
tmux_() { tmux -u -L "$socket" "$@"; }
trap 'tmux_ kill-server 2> /dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

root=$work/root
mkdir "$root"
tar -xzf "$archive" -C "$root" --strip-components=1
console=$root/games/tyrymbum
for program in "$console" "$root/lib/games/tyrymbum/tyrymbum"; do
    if readelf -lW "$program" | grep -q INTERP; then fail "${program#"$root"/} names a loader"; fi
    if readelf -dW "$program" | grep -q 'Dynamic section'; then fail "${program#"$root"/} links a library"; fi
done
mkdir "$root/dev" "$root/proc"

# What the kernel knows the processor's programs by: their ELF header's
# identification, machine and type (executable or position-independent).
magic='' mask=''
read -r -a header <<< "$(od -An -t x1 -N 20 -w20 "$console")"
for at in $(seq 0 19); do
    byte=${header[$at]} bits=ff
    case $at in
        7 | 8 | 9 | 1[0-5]) byte=00 bits=00 ;;
    esac
    # e_type, in the file's byte order (EI_DATA 2: big-endian).
    if { [ "$at" -eq 16 ] && [ "${header[5]}" = 01 ]; } || { [ "$at" -eq 17 ] && [ "${header[5]}" = 02 ]; }; then
        byte=02 bits=fe
    fi
    magic+="\\x$byte" mask+="\\x$bits"
done

cat > "$work/run.sh" << 'EOF'
#!/bin/sh
# In a user and mount namespace of its own: /dev and /proc in the root,
# then the console from it (by qemu-user for another processor).
set -eu
root=$1 qemu=$2
mount --rbind /dev "$root/dev"
mount --rbind /proc "$root/proc"
if [ -z "$qemu" ]; then
    exec chroot "$root" /games/tyrymbum
fi
mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
printf ':tyrymbum:M::%s:%s:%s:\n' "$3" "$4" "$qemu" > /proc/sys/fs/binfmt_misc/register
exec env QEMU_LD_PREFIX="$root" "$root/games/tyrymbum"
EOF
chmod +x "$work/run.sh"

export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmux_ new-session -d -s root -x 100 -y 40 unshare --user --map-root-user --mount \
    sh -c '"$@"; echo "exit status $?"; sleep 60' sh "$work/run.sh" "$root" "$qemu" "$magic" "$mask"
# shellcheck source=../terminal/screen.sh
. "$(dirname "$0")/../terminal/screen.sh"
shows() { screen_shows root "$1"; }
shows "3. Поймать вайфай."
tmux_ send-keys -t root 2 Enter
shows "Тебя разорвало от нежелания вспоминать что было вчера, ага."
tmux_ send-keys -t root C-d
shows "exit status 0"
[ "$(cd "$root" && find . -mindepth 1 -maxdepth 1 | LC_ALL=C sort | tr '\n' ' ')" = \
    "./LICENSE ./README.txt ./dev ./games ./lib ./proc ./share " ] ||
    fail "the root holds more than the archive: $(ls -A "$root")"
echo "$(basename "$archive"): its console plays an ending in Cyrillic from a root of its own${qemu:+ (by $(basename "$qemu"))}"
