#!/usr/bin/env bash
# Builds everything with g++, with clang, and with clang's address and
# undefined-behaviour sanitizers on Linux, and every other target of the
# presets (another processor's Linux with clang, run under qemu-user; 64-bit
# and 32-bit Windows with mingw-w64; WebAssembly), warnings as errors; then
# runs all tests of the three 64-bit Linux builds and the fuzz targets for a
# bounded time. The end-to-end tests also run against every other target's
# build: the Linux builds as they are or under qemu-user, both Windows
# builds under Wine, and the WebAssembly build under node, and its page is
# played in headless Chromium and Firefox.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-missing.sh cmake make g++ clang clang-format clang-tidy cppcheck \
    libgtest-dev libclang-rt-14-dev valgrind strace mingw-w64 wine64 \
    tmux dash python3 graphviz groff-base man-db file dpkg lintian desktop-file-utils appstream unzip zip diffoscope-minimal \
    lld binaryen wabt llvm libc++-14-dev-wasm32 chromium firefox-esr qemu-user
# What the builds for the other processors need on this host (cross C
# libraries and binutils, 32-bit libraries), as their descriptions name it.
# shellcheck disable=SC2046 # one package a word
tools/install-missing.sh $(cmake -P tools/cross-packages.cmake)
if ! command -v npm > /dev/null; then
    tools/install-missing.sh nodejs npm
fi
# The page's terminal and the browser driver of its test, as the lock file has them;
# npm's cache and logs in the build tree, not in the home folder.
npm ci --ignore-scripts --no-audit --no-fund --cache "$PWD/build/npm" --logs-dir "$PWD/build/npm/logs"
# Every build as many jobs at once as the machine has processors (the build
# presets name no number: cmake --build takes this one).
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The other targets' executables, each in its own tree: every configure
# preset but the host's own builds, each preset's tree build-<preset>/,
# named to the g++ build's tests as TYRYMBUM_<PRESET>_BUILD (capitals, _ for -).
host_presets='default|clang|sanitize|fuzz'
mapfile -t presets < <(cmake --list-presets=configure | sed -n 's/^  "\([^"]*\)".*/\1/p' |
    grep -vxE "$host_presets")
trees=()
for preset in "${presets[@]}"; do
    cmake --preset "$preset"
    variable=$(echo "$preset" | tr 'a-z-' 'A-Z_')
    trees+=("-DTYRYMBUM_${variable}_BUILD=$PWD/build-$preset")
    # Wine's first start in a new prefix is slow: each Windows tree's prefix
    # is made while the builds go on.
    if grep -qs 'set(CMAKE_SYSTEM_NAME "Windows")' "build-$preset"/CMakeFiles/*/CMakeSystem.cmake; then
        rm -rf "build-$preset/wine"
        WINEPREFIX=$PWD/build-$preset/wine tests/windows/wine.sh wineboot -i > /dev/null 2>&1 &
    fi
done
for preset in "${presets[@]}"; do
    cmake --build --preset "$preset"
done
wait

# The other targets' executables are tested once, from the g++ build's tests.
cmake --preset default -DTYRYMBUM_TESTS=ON "${trees[@]}"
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
