#!/usr/bin/env bash
# Builds the game and starts it, through luit on a terminal that is not
# CP866, so that the Cyrillic text reads as it should.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-missing.sh cmake make g++ luit
cmake --preset default > /dev/null
cmake --build --preset default --target tyrymbum > /dev/null
exec tools/start-game.sh build/tyrymbum
