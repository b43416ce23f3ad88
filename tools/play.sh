#!/usr/bin/env bash
# Builds the game and starts it through its launcher, which shows the game's
# code page 866 text through luit on a terminal of another character set.
# The exit status is the game's.
set -uo pipefail
cd "$(dirname "$0")/.."
if ! tools/install-missing.sh cmake make g++; then
    echo "The game cannot be built without them." >&2
    exit 1
fi
if ! tools/install-missing.sh luit; then
    echo "Warning: playing without luit; the text may not read as Cyrillic." >&2
fi
# Everything that cmake --install installs, and nothing more; the build's
# messages are shown only when it fails.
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
