#!/usr/bin/env bash
# The room another build's game takes against this host's game: as a file
# (with its debug information) and stripped, each at most 1.5 times the
# host's (the budget of docs/budgets.md).
#   check_size.sh HOST_GAME GAME
set -euo pipefail
host=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# llvm-strip reads the executables of every processor.
llvm-strip -o "$work/host" "$host"
llvm-strip -o "$work/game" "$game"
status=0
for kind in file stripped; do
    if [ "$kind" = file ]; then
        ours=$(stat -c %s "$game") theirs=$(stat -c %s "$host")
    else
        ours=$(stat -c %s "$work/game") theirs=$(stat -c %s "$work/host")
    fi
    # At most 1.5 times: twice ours at most three times theirs.
    verdict=ok
    if [ $((2 * ours)) -gt $((3 * theirs)) ]; then
        verdict="over 1.5 times"
        status=1
    fi
    echo "$game, $kind: $ours bytes against $theirs ($(awk -v a="$ours" -v b="$theirs" 'BEGIN {printf "%.2f", a / b}')): $verdict"
done
exit $status
