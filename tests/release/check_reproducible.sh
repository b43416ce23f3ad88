#!/usr/bin/env bash
# The release step, run twice on the commit at the head of the source tree,
# in two clones at different paths (one of them odd), at different times and with different
# umasks, must give byte-identical products: each Linux processor's
# packages and portable archive, the zips, the page and the module.
# diffoscope, when installed, explains a difference. A package preset on a
# fresh tree configures and builds it, and makes the same bytes; when the
# tree cannot be configured, the preset says so and nothing after it.
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# (The page needs no npm package: a clone needs no network.)
release() {
    local clone=$1 mask=$2
    git clone --quiet "$source" "$clone"
    (umask "$mask" && cd "$clone" && tools/release.sh > "$clone.log" 2>&1) ||
        { tail -30 "$clone.log"; fail "the release step failed in $clone"; }
}
release "$work/first" 022
# A zip preset on a fresh tree builds it: the package folder gets the same
# zip as the release, and no description of it beside.
(cd "$work/first" && rm -rf build-windows32 && cpack --preset windows32-zip) > "$work/fresh" 2>&1 ||
    fail "cpack --preset windows32-zip on a fresh tree: $(cat "$work/fresh")"
zip=$(cd "$work/first/build-windows32" && ls tyrymbum-*)
[ -f "$work/first/build/dist/$zip" ] ||
    fail "the fresh tree's package folder: $zip, which the release does not hold"
cmp -s "$work/first/build-windows32/$zip" "$work/first/build/dist/$zip" ||
    fail "the fresh tree's zip differs from the release's"
# A tree that cannot be configured (a file stands where it belongs): status
# 1, and the last lines are ours, with no CPack line after them.
status=0
(cd "$work/first" && rm -rf build-windows32 && touch build-windows32 && cpack --preset windows32-zip) \
    > "$work/early" 2>&1 || status=$?
rm -f "$work/first/build-windows32"
[ "$status" -eq 1 ] && grep -q 'The windows32 tree could not be configured' "$work/early" &&
    ! grep -q 'CPack' "$work/early" ||
    fail "a tree that cannot be configured: status $status, $(cat "$work/early")"
# The second clone's path holds blanks, a quote and a command substitution:
# it is only a name, and nothing runs. (No double quote: CMake itself
# writes a toolchain file's path unescaped into its own files.)
second="$work/second/at/an'other \$(touch ran) path"
release "$second" 077
first=$work/first
[ -z "$(find "$work" -name ran)" ] || fail "a path ran as a command: $(find "$work" -name ran)"

products() { (cd "$1" && ls build/dist/* build-web/tyrymbum.wasm); }
[ "$(products "$first")" = "$(products "$second")" ] ||
    fail "the products differ: $(products "$first") / $(products "$second")"
for product in $(products "$first"); do
    [ -s "$first/$product" ] || fail "$product is empty"
done
# Three products for each Linux processor, two zips and the page.
# (The processors of the list, each with its Debian name, from their
# descriptions.)
while read -r processor architecture; do
    for product in "tyrymbum_0.0.1~beta-1_$architecture.deb" "tyrymbum-dbgsym_0.0.1~beta-1_$architecture.ddeb" \
        "tyrymbum-0.0.1-beta-linux-$processor.tar.gz"; do
        [ -s "$first/build/dist/$product" ] || fail "no $product in build/dist/"
    done
done < <(cmake -P "$first/tools/processors.cmake")
# (Three for each Linux package preset, one for each zip preset, the page.)
presets=$(cd "$first" && cpack --list-presets | grep -c '^  "')
zips=$(cd "$first" && cpack --list-presets | grep -c '^  ".*-zip"$')
grep -c . "$first/build/dist/SHA256SUMS" | grep -qx $((3 * (presets - zips) + zips + 1)) ||
    fail "SHA256SUMS: $(cat "$first/build/dist/SHA256SUMS")"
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
