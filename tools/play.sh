#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-missing.sh cmake make g++
cmake --preset default > /dev/null
cmake --build --preset default --target tyrymbum > /dev/null
exec build/tyrymbum
