#!/usr/bin/env bash
# Builds the game and starts it through its console, which shows the game's
# code page 866 text as UTF-8 on a UTF-8 terminal. Only build tools are
# installed when missing. The exit status is the game's.
set -uo pipefail
usage="Usage: tools/play.sh
Builds the game in build/ and starts it through its console, which shows
its code page 866 text as UTF-8; installs cmake, make and g++ when missing.
Ends with the game's exit status."
case $# in
    0) ;;
    *)
        if [ $# -eq 1 ] && { [ "$1" = --help ] || [ "$1" = -h ]; }; then
            echo "$usage"
            exit 0
        fi
        echo "play.sh: takes no arguments" >&2
        echo "$usage" >&2
        exit 2
        ;;
esac
cd "$(dirname "$0")/.." || exit 1
if ! tools/install-missing.sh cmake make g++; then
    echo "The game cannot be built without them." >&2
    exit 1
fi
# Everything that cmake --install installs, and nothing more, with as many
# jobs as the machine has processors; the build's messages are shown only
# when it fails.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
log=$(mktemp)
if ! { cmake --preset default && cmake --build --preset default --target installed_files; } \
    > "$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "The build failed." >&2
    exit 1
fi
rm -f "$log"
exec build/launcher/tyrymbum
