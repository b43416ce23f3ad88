#!/usr/bin/env bash
# Builds everything with g++, with clang, and with clang's address and
# undefined-behaviour sanitizers on Linux, and with mingw-w64 for Windows,
# warnings as errors; then runs all tests of the three Linux builds and the
# fuzz targets for a bounded time. The end-to-end tests also run against the
# Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-missing.sh cmake make g++ clang clang-format clang-tidy cppcheck libgtest-dev \
    libclang-rt-14-dev valgrind strace mingw-w64 wine64 tmux luit graphviz groff-base dpkg

cmake --preset windows
cmake --build --preset windows
# Wine's first start in a new prefix is slow: make the prefix once per run.
rm -rf build-windows/wine
WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all tests/windows/wine.sh wineboot -i > /dev/null 2>&1 || true

# The Windows executables are tested once, from the g++ build's tests.
cmake --preset default -DTYRYMBUM_TESTS=ON -DTYRYMBUM_WINDOWS_BUILD="$PWD/build-windows"
cmake --preset clang -DTYRYMBUM_TESTS=ON
cmake --preset sanitize -DTYRYMBUM_TESTS=ON
for preset in default clang sanitize; do
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

# The fuzz targets, twenty seconds each.
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz
