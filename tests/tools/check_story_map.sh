#!/usr/bin/env bash
# The story map holds the whole story: 25 steps, 13 of them endings, and 24
# ways on (three answers at each of the 6 prompts, one line at each of the 6
# pauses that are not endings). The committed map in docs/ is the map of the
# story as it stands (its graph source; Graphviz versions draw it apart).
set -euo pipefail
map=$("$1")
committed=$2
count() { grep -c -E "$1" <<< "$map" || true; }
nodes=$(count '^  [a-z_]+ \[label=')
endings=$(count 'peripheries=2')
answers=$(count '^  [a-z_]+ -> [a-z_]+ \[label="[123]\. [^"]+"\];$')
pauses=$(count '^  [a-z_]+ -> [a-z_]+ \[label="any line"\];$')
echo "nodes $nodes, endings $endings, answer edges $answers, pause edges $pauses"
[ "$nodes" -eq 25 ] && [ "$endings" -eq 13 ] && [ "$answers" -eq 18 ] && [ "$pauses" -eq 6 ]
grep -q -F '  opening [label="opening\nТьма, сумрак и\nбезвайфаище."];' <<< "$map"
grep -q -F '  opening -> wifi [label="3. Поймать вайфай."];' <<< "$map"
if ! diff <(cat <<< "$map") "$committed" > /dev/null; then
    echo "FAIL: $committed is not the map of the story table;" \
        "refresh it with: cmake --build build --target story_map_docs"
    exit 1
fi
echo "the committed map is the story's"
