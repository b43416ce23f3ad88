#!/usr/bin/env bash
# The release step, run twice on the commit at the head of the source tree,
# in two clones at different paths, at different times and with different
# umasks, must give byte-identical products: the packages, the zips, the
# page and the module. diffoscope, when installed, explains a difference.
# A package preset run before its tree is built must say what to build.
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Each clone gets the page's terminal and its addon from the source tree's
# npm packages, so that the check needs no network.
release() {
    local clone=$1 mask=$2
    git clone --quiet "$source" "$clone"
    mkdir -p "$clone/node_modules"
    cp -R "$source/node_modules/@xterm" "$clone/node_modules/"
    (umask "$mask" && cd "$clone" && tools/release.sh > "$clone.log" 2>&1) ||
        { tail -30 "$clone.log"; fail "the release step failed in $clone"; }
}
release "$work/first" 022
# A package asked for before its tree is built says which build comes first.
status=0
(cd "$work/first" && rm -rf build-windows32 && cpack --preset windows32-zip) > "$work/early" 2>&1 ||
    status=$?
[ "$status" -ne 0 ] && grep -q 'cmake --preset windows32 && cmake --build --preset windows32' "$work/early" ||
    fail "a package before its build: status $status, $(cat "$work/early")"
release "$work/second/at/another/path" 077
first=$work/first
second=$work/second/at/another/path

products() { (cd "$1" && ls build/dist/* build-web/tyrymbum.wasm); }
[ "$(products "$first")" = "$(products "$second")" ] ||
    fail "the products differ: $(products "$first") / $(products "$second")"
for product in $(products "$first"); do
    [ -s "$first/$product" ] || fail "$product is empty"
done
grep -c . "$first/build/dist/SHA256SUMS" | grep -qx 5 || fail "SHA256SUMS: $(cat "$first/build/dist/SHA256SUMS")"
(cd "$first/build/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"

different=0
for product in $(products "$first"); do
    if ! cmp -s "$first/$product" "$second/$product"; then
        different=1
        echo "differs: $product"
        if command -v diffoscope > /dev/null; then
            diffoscope --no-progress "$first/$product" "$second/$product" | head -150 || true
        fi
    fi
done
[ "$different" -eq 0 ] || fail "two builds of one commit differ"
echo "two releases of $(git -C "$source" log -1 --format=%h): $(products "$first" | wc -l) products, byte for byte the same"
