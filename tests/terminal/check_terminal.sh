#!/usr/bin/env bash
# The game as a player sees it on a UTF-8 terminal: tmux runs the start of the
# play command, types answers, and the screen must show the opening scene in
# Cyrillic and then the step the answer leads to.
set -euo pipefail
root=$1
game=$2
socket=tyrymbum-test-$$
export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmux_() { tmux -u -L "$socket" "$@"; }
trap 'tmux_ kill-server 2> /dev/null || true' EXIT

wait_for() {
    for _ in $(seq 100); do
        if tmux_ capture-pane -p -t play | grep -q -F "$1"; then
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: the screen never showed: $1"
    tmux_ capture-pane -p -t play
    exit 1
}

tmux_ new-session -d -s play -x 100 -y 40 "cd '$root' && tools/start-game.sh '$game'; sleep 30"
wait_for "Тьма, сумрак и безвайфаище."
wait_for "3. Поймать вайфай."
tmux_ send-keys -t play 3 Enter
wait_for "Поймав пару летучих мышей, ты наконец словил и вайфай."
tmux_ send-keys -t play Enter
wait_for "Хазяен, атпусти меняЪ- первый увиденный тобой пост"
echo "the screen shows the story in Cyrillic and follows the answers"
