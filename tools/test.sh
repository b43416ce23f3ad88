#!/usr/bin/env bash
# Builds everything with g++ and with clang, warnings as errors, and runs all
# tests of both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-missing.sh cmake make g++ clang clang-format libgtest-dev valgrind strace
for preset in default clang; do
    cmake --preset "$preset" -DTYRYMBUM_TESTS=ON
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
