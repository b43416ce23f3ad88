#!/usr/bin/env bash
# Builds every released product and puts them into build/dist/: the Debian
# package and its debug-symbol package, the 64-bit and 32-bit Windows zips,
# and the web page, with their SHA256SUMS. The same commit gives the same
# bytes wherever and whenever it is built (SOURCE_DATE_EPOCH is the last
# commit's time unless it is set). The four build trees are the presets'
# own, built at once, each for its products alone.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-missing.sh cmake make g++ mingw-w64 dpkg binutils zip \
    clang lld binaryen libc++-14-dev-wasm32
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
pids=()
for tree in default:deb windows:windows-zip windows32:windows32-zip web:page; do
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

cp "$work"/deb/*.deb "$work"/deb/*.ddeb "$work"/windows-zip/*.zip "$work"/windows32-zip/*.zip \
    build-web/tyrymbum.html "$dist/"
(cd "$dist" && sha256sum -- * > SHA256SUMS)
cat "$dist/SHA256SUMS"
