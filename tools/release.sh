#!/usr/bin/env bash
# Builds every released product and puts them into build/dist/: for each
# Linux processor the Debian package, its debug-symbol package and the
# portable archive; the 64-bit and 32-bit Windows zips; and the web page,
# with their SHA256SUMS. The same commit gives the same bytes wherever and
# whenever it is built (SOURCE_DATE_EPOCH is the last commit's time unless it
# is set). The build trees are the presets' own, built at once, each for its
# products alone, with the machine's processors shared between them.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-missing.sh cmake make g++ mingw-w64 dpkg binutils zip \
    clang lld binaryen libc++-14-dev-wasm32
# What the builds for the other processors need, as their descriptions name it.
# shellcheck disable=SC2046 # one package a word
tools/install-missing.sh $(cmake -P tools/cross-packages.cmake)
if ! command -v npm > /dev/null; then
    tools/install-missing.sh nodejs npm
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

dist=build/dist
work=build/release
logs=$work/logs
rm -rf "$dist" "$work"
mkdir -p "$dist" "$logs"
# One tree's products: configure, then the package preset (which builds
# what it packages) or the page's target.
product() {
    local preset=$1 package=$2
    cmake --preset "$preset"
    if [ "$package" = page ]; then
        cmake --build --preset "$preset" --target tyrymbum_page
    else
        cpack --preset "$package" -B "$PWD/$work/$package"
    fi
}
# Each tree's configure preset and what it makes: every package preset of
# CMakePresets.json (PRESET-deb or PRESET-zip packages the tree of PRESET,
# deb the default one), and the page.
trees=()
for package in $(cpack --list-presets | sed -n 's/^  "\(.*\)"$/\1/p'); do
    case $package in
        deb) trees+=("default:deb") ;;
        *) trees+=("${package%-*}:$package") ;;
    esac
done
trees+=(web:page)
# The machine's processors, shared between the trees built at once (or
# CMAKE_BUILD_PARALLEL_LEVEL jobs for each, when it is set).
jobs=$(($(nproc) / ${#trees[@]}))
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$((jobs > 0 ? jobs : 1))}
pids=()
for tree in "${trees[@]}"; do
    product "${tree%%:*}" "${tree#*:}" > "$logs/${tree%%:*}.log" 2>&1 &
    pids+=("$!:${tree%%:*}")
done
failed=0
for entry in "${pids[@]}"; do
    if ! wait "${entry%%:*}"; then
        echo "release: the ${entry#*:} build failed; its log, $logs/${entry#*:}.log, ends:" >&2
        tail -20 "$logs/${entry#*:}.log" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] || exit 1

for tree in "${trees[@]}"; do
    package=${tree#*:}
    [ "$package" = page ] || find "$work/$package" -maxdepth 1 -type f -exec cp {} "$dist/" \;
done
cp build-web/tyrymbum.html "$dist/"
(cd "$dist" && sha256sum -- * > SHA256SUMS)
cat "$dist/SHA256SUMS"
