#!/usr/bin/env bash
# Builds everything with g++, with clang, and with clang's address and
# undefined-behaviour sanitizers on Linux, for 32-bit Linux, with clang for
# 64-bit ARM and RISC-V Linux, with mingw-w64 for 64-bit and 32-bit Windows,
# and for WebAssembly, warnings as errors; then runs all tests of the three
# 64-bit Linux builds and the fuzz targets for a bounded time. The end-to-end
# tests also run against the 32-bit Linux build, against the ARM and RISC-V
# builds under qemu-user, against both Windows builds under Wine, and against
# the WebAssembly build under node, and its page is played in headless
# Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-missing.sh cmake make g++ g++-multilib clang clang-format clang-tidy cppcheck \
    libgtest-dev libclang-rt-14-dev valgrind libc6-dbg:i386 strace mingw-w64 wine64 wine32:i386 \
    tmux graphviz groff-base man-db file dpkg lintian desktop-file-utils appstream unzip zip diffoscope-minimal \
    lld binaryen wabt llvm libc++-14-dev-wasm32 chromium firefox-esr qemu-user \
    libc6-dev-arm64-cross libgcc-12-dev-arm64-cross libstdc++-12-dev-arm64-cross \
    binutils-aarch64-linux-gnu libc6-dev-riscv64-cross libgcc-12-dev-riscv64-cross \
    libstdc++-12-dev-riscv64-cross binutils-riscv64-linux-gnu
if ! command -v npm > /dev/null; then
    tools/install-missing.sh nodejs npm
fi
# The page's terminal and the browser driver of its test, as the lock file has them.
npm ci --ignore-scripts --no-audit --no-fund
# Every build as many jobs at once as the machine has processors (the build
# presets name no number: cmake --build takes this one).
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The other targets' executables, each in its own tree.
for preset in windows windows32 linux32 linux-arm64 linux-riscv64 web; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
done
# Wine's first start in a new prefix is slow: make each prefix once per run,
# both at once.
for build in build-windows build-windows32; do
    rm -rf "$build/wine"
    WINEPREFIX=$PWD/$build/wine tests/windows/wine.sh wineboot -i > /dev/null 2>&1 &
done
wait

# The other targets' executables are tested once, from the g++ build's tests.
cmake --preset default -DTYRYMBUM_TESTS=ON -DTYRYMBUM_WINDOWS_BUILD="$PWD/build-windows" \
    -DTYRYMBUM_WINDOWS32_BUILD="$PWD/build-windows32" -DTYRYMBUM_LINUX32_BUILD="$PWD/build-linux32" \
    -DTYRYMBUM_LINUX_ARM64_BUILD="$PWD/build-linux-arm64" \
    -DTYRYMBUM_LINUX_RISCV64_BUILD="$PWD/build-linux-riscv64" \
    -DTYRYMBUM_WEB_BUILD="$PWD/build-web"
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
