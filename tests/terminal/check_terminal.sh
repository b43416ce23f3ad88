#!/usr/bin/env bash
# The game as a player sees it on a UTF-8 terminal: tmux runs the launcher
# that the play command starts, types answers, and the screen must show the
# opening scene in Cyrillic and then the step the answer leads to; Ctrl+D at
# a prompt ends the game with status 0, and Ctrl+C by its signal.
set -euo pipefail
launcher=$1
socket=tyrymbum-test-$$
export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmux_() { tmux -u -L "$socket" "$@"; }
trap 'tmux_ kill-server 2> /dev/null || true' EXIT

wait_for() {
    for _ in $(seq 100); do
        if tmux_ capture-pane -p -t "$play" | grep -q -F "$1"; then
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: the screen never showed: $1"
    tmux_ capture-pane -p -t "$play"
    exit 1
}

# Each game gets a session of its own. Killing the last session would stop
# the server, and a session started right after could reach the server as it
# goes away.
start() {
    play=$1
    tmux_ new-session -d -s "$play" -x 100 -y 40 "'$launcher'; echo \"exit status \$?\"; sleep 30"
}
start first
wait_for "Тьма, сумрак и безвайфаище."
wait_for "3. Поймать вайфай."
tmux_ send-keys -t "$play" 3 Enter
wait_for "Поймав пару летучих мышей, ты наконец словил и вайфай."
tmux_ send-keys -t "$play" Enter
wait_for "Хазяен, атпусти меняЪ- первый увиденный тобой пост"
tmux_ send-keys -t "$play" Enter
wait_for "Мемы про котиков."
tmux_ send-keys -t "$play" Enter
wait_for "3. Поймать вайфай."
tmux_ send-keys -t "$play" C-d
wait_for "exit status 0"
echo "the screen shows the story in Cyrillic and follows the answers; Ctrl+D ends it"

start second
wait_for "3. Поймать вайфай."
tmux_ send-keys -t "$play" C-c
wait_for "exit status 130"
echo "Ctrl+C ends it by its signal"
