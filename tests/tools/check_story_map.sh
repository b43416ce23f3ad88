#!/usr/bin/env bash
# The story map holds the whole story: one node per step, a double border on
# each ending, three answer arrows out of each prompt and one "any line" arrow
# out of each pause that is not an ending, and one arrow into every step but
# the opening, so that the map is a tree. With a second argument, the
# committed map in docs/ must be the map of the story as it stands (its graph
# source; Graphviz versions draw it apart). Any further arguments are lines
# the map must hold.
set -euo pipefail
map=$("$1")
committed=${2:-}
count() { grep -c -E "$1" <<< "$map" || true; }
nodes=$(count '^  [a-z_]+ \[label=')
endings=$(count 'peripheries=2')
answers=$(count '^  [a-z_]+ -> [a-z_]+ \[label="[123]\. [^"]+"\];$')
pauses=$(count '^  [a-z_]+ -> [a-z_]+ \[label="any line"\];$')
echo "nodes $nodes, endings $endings, answer edges $answers, pause edges $pauses"
# Arrows out of each step: 3 answers, or 1 pause, or none for an ending.
out_of=$(grep -o -E '^  [a-z_]+ -> ' <<< "$map" | sort | uniq -c | awk '{print $1}' | sort -u |
    tr '\n' ' ')
into=$(grep -o -E -- '-> [a-z_]+ ' <<< "$map" | sort | uniq -d)
[ "$nodes" -gt 0 ] && [ $((answers % 3)) -eq 0 ] &&
    [ "$nodes" -eq $((endings + pauses + answers / 3)) ] &&
    [ $((answers + pauses)) -eq $((nodes - 1)) ] || {
    echo "FAIL: the map is not a tree of prompts, pauses and endings"
    exit 1
}
for arrows in $out_of; do
    if [ "$arrows" -ne 1 ] && [ "$arrows" -ne 3 ]; then
        echo "FAIL: a step with $arrows arrows out"
        exit 1
    fi
done
if [ -n "$into" ] || grep -q -E -- '-> opening ' <<< "$map"; then
    echo "FAIL: a step reached from two places, or the opening reached: $into"
    exit 1
fi
grep -q -F '  opening [label="opening\nТьма, сумрак и\nбезвайфаище."];' <<< "$map"
grep -q -F '  opening -> wifi [label="3. Поймать вайфай."];' <<< "$map"
for line in "${@:3}"; do
    if ! grep -q -x -F -- "$line" <<< "$map"; then
        echo "FAIL: the map has no line: $line"
        exit 1
    fi
done
if [ -n "$committed" ]; then
    if ! diff <(cat <<< "$map") "$committed" > /dev/null; then
        echo "FAIL: $committed is not the map of the story table;" \
            "refresh it with: cmake --build build --target story_refresh"
        exit 1
    fi
    echo "the committed map is the story's"
fi
