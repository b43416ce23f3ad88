#!/usr/bin/env bash
# The game as a player sees it on a UTF-8 terminal, through the console
# program given (the play command's, or the one a package installs): tmux
# runs it and types, and the screen must show the story in Cyrillic and
# follow the answers. Typed Cyrillic reaches the game as code page 866 (its
# echo reads back, and an answer "б" is no number: run-time error 106);
# Backspace erases a whole Cyrillic letter (then "2" is the ending that it
# names); Ctrl+D ends the game with 0, and so does the byte 26 typed with
# Ctrl+V Ctrl+Z; Ctrl+C ends it with 130. Ctrl+Z and fg stop
# and continue game and console together; a resize reaches the game's
# terminal. A closed terminal, SIGTERM and SIGHUP end both, with nothing
# left behind. After every end the terminal's settings are as before it.
#   check_terminal.sh console [game]
# With a game named, the console must be no more than an exec of it on a
# terminal whose locale is not UTF-8.
set -euo pipefail
console=$(realpath "$1")
game=${2:-}
work=$(mktemp -d)
socket=tyrymbum-terminal-$$
export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmux_() { tmux -u -L "$socket" "$@"; }
trap 'tmux_ kill-server 2> /dev/null || true; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -z "${play:-}" ] || tmux_ capture-pane -p -t "$play" 2> /dev/null || true
    exit 1
}

# shellcheck source=screen.sh
. "$(dirname "$0")/screen.sh"
wait_for() { screen_shows "$play" "$1"; }

# The line typed at the first prompt, as the screen shows it.
typed_line_reads() {
    for _ in $(seq 50); do
        [ "$(tmux_ capture-pane -p -t "$play" | sed -n '12p')" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the typed line does not read $1"
}

# Each game gets a session of its own, run by a shell that records the
# terminal's settings before and after it, and its own process number (the
# console is its child, the game the console's). The shell, as an
# interactive one does, lives on after a Ctrl+C that ends its command. Killing the last session
# would stop the server, and a session started right after could reach the
# server as it goes away: a session that outlives the tests keeps it up.
tmux_ new-session -d -s keep "sleep 600"
start() {
    play=$1
    mkdir -p "$work/$play"
    tmux_ new-session -d -s "$play" -x 100 -y 40 \
        "cd '$work/$play' && TMPDIR='$work/$play/tmp' && export TMPDIR && mkdir tmp &&
         echo \$\$ > shell && stty -a > before; trap : INT; '$console'; echo \"exit status \$?\";
         stty -a > after; sleep 60"
    wait_for "3. Поймать вайфай."
    console_pid=$(pgrep -P "$(cat "$work/$play/shell")")
    game_pid=$(pgrep -P "$console_pid")
}
ended_as_before() {
    wait_for "exit status $1"
    # Started from a shell it ends at once, with no word.
    ! tmux_ capture-pane -p -t "$play" | grep -q "любую клавишу" || fail "it waits for a key"
    for _ in $(seq 50); do
        [ -f "$work/$play/after" ] && break
        sleep 0.1
    done
    cmp -s "$work/$play/before" "$work/$play/after" ||
        fail "the terminal's settings changed: $(diff "$work/$play/before" "$work/$play/after")"
    gone
}
# A process that has ended but whose parent has not collected it yet (an
# orphan whose new parent never does, in some containers) runs no more.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2> /dev/null) && [ "${state#Z}" = "$state" ]
}
# Neither the console nor the game is left, and no file.
gone() {
    for _ in $(seq 50); do
        running "$console_pid" || running "$game_pid" || break
        sleep 0.1
    done
    ! running "$console_pid" || fail "the console is still running"
    ! running "$game_pid" || fail "the game is still running"
    [ -z "$(ls -A "$work/$play/tmp")" ] || fail "left behind: $(ls -A "$work/$play/tmp")"
}

start story
wait_for "Тьма, сумрак и безвайфаище."
tmux_ send-keys -t "$play" 3 Enter
wait_for "Поймав пару летучих мышей, ты наконец словил и вайфай."
tmux_ send-keys -t "$play" Enter
wait_for "Хазяен, атпусти меняЪ- первый увиденный тобой пост"
tmux_ send-keys -t "$play" Enter
wait_for "Мемы про котиков."
tmux_ send-keys -t "$play" Enter
wait_for "3. Поймать вайфай."
tmux_ send-keys -t "$play" C-d
ended_as_before 0
echo "the screen shows the story in Cyrillic and follows the answers; Ctrl+D ends it"

start cyrillic
tmux_ send-keys -t "$play" "б"
typed_line_reads "б"
tmux_ send-keys -t "$play" Enter
wait_for "Runtime error 106 at \$"
ended_as_before 106
echo "a typed Cyrillic answer reaches the game and shows: run-time error 106"

start erase
tmux_ send-keys -t "$play" "жб" BSpace
typed_line_reads "ж"
tmux_ send-keys -t "$play" BSpace 2
typed_line_reads 2
tmux_ send-keys -t "$play" Enter
wait_for "Тебя разорвало от нежелания вспоминать что было вчера, ага."
tmux_ send-keys -t "$play" C-d
ended_as_before 0
echo "Backspace erases a Cyrillic letter: the answer 2 reaches the ending"

# Ctrl+V Ctrl+Z types the byte 26, the end of the game's input, rather than
# stopping the game.
start literal
tmux_ send-keys -t "$play" C-v C-z Enter
ended_as_before 0
echo "Ctrl+V Ctrl+Z types the byte 26: the game ends"

start interrupt
tmux_ send-keys -t "$play" C-c
ended_as_before 130
echo "Ctrl+C ends it by its signal"

start resize
game_terminal=$(readlink "/proc/$game_pid/fd/0")
for size in "23 71" "40 100"; do
    tmux_ resize-window -t "$play" -x "${size#* }" -y "${size% *}"
    for _ in $(seq 50); do
        [ "$(stty -F "$game_terminal" size)" = "$size" ] && break
        sleep 0.1
    done
    [ "$(stty -F "$game_terminal" size)" = "$size" ] ||
        fail "the game's terminal is $(stty -F "$game_terminal" size), not $size"
done
tmux_ send-keys -t "$play" C-d
ended_as_before 0
echo "a resize reaches the game's terminal"

for signal in TERM HUP; do
    start "signal_$signal"
    kill -s "$signal" "$console_pid"
    ended_as_before $((128 + $(kill -l "$signal")))
    echo "SIGTERM and SIGHUP to the console end the game as well: SIG$signal"
done

start closed
tmux_ kill-session -t "$play"
gone
echo "a closed terminal ends console and game, and leaves nothing behind"

# Started as the desktop menu's entry starts it (a terminal whose window
# closes with the program: here a tmux session of its own, with the entry's
# arguments), the window stays after the game ends, however it ends, saying
# so, until a key is pressed; the report or the ending can still be read.
entry=$(ls "$(dirname "$0")"/../../packaging/desktop/*.desktop)
read -r -a menu_arguments <<< "$(sed -n 's/^Exec=[^ ]*//p' "$entry")"
kept_open() {
    local name=$1 keys=$2 shown=$3 locale=${4:-C.UTF-8}
    play=menu_$name
    tmux_ new-session -d -s "$play" -x 100 -y 40 \
        "LC_ALL=$locale exec '$console' ${menu_arguments[*]}"
    [ "$locale" != C.UTF-8 ] || wait_for "3. Поймать вайфай."
    sleep 0.5
    # shellcheck disable=SC2086
    tmux_ send-keys -t "$play" $keys
    [ -z "$shown" ] || wait_for "$shown"
    [ "$locale" != C.UTF-8 ] || wait_for "нажмите любую клавишу, чтобы закрыть окно"
    sleep 1
    tmux_ has-session -t "$play" 2> /dev/null || fail "menu start, $name: the window closed at once"
    [ -z "$shown" ] || wait_for "$shown"
    [ "$name" != ending ] || tmux_ capture-pane -p -t "$play" | grep -v '^$' | tail -4
    tmux_ send-keys -t "$play" x
    for _ in $(seq 30); do
        tmux_ has-session -t "$play" 2> /dev/null || break
        sleep 0.1
    done
    ! tmux_ has-session -t "$play" 2> /dev/null || fail "menu start, $name: a key does not close the window"
    echo "menu start: the window stays after $name until a key is pressed"
}
kept_open ending "C-d" ""
kept_open error "б Enter" "Runtime error 106 at \$"
kept_open interrupt "C-c" ""
kept_open "Ctrl+C, not converting" "C-c" "" C

# Ctrl+Z and fg, in an interactive shell with job control.
play=jobs
mkdir -p "$work/$play"
tmux_ new-session -d -s "$play" -x 100 -y 40 \
    "env -i PATH='$PATH' LANG=C.UTF-8 TERM=screen PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i"
wait_for '$'
tmux_ send-keys -t "$play" "stty -a > '$work/$play/before'; '$console'" Enter
wait_for "3. Поймать вайфай."
console_pid=$(pgrep -P "$(tmux_ display -p -t "$play" '#{pane_pid}')")
game_pid=$(pgrep -P "$console_pid")
tmux_ send-keys -t "$play" C-z
wait_for "Stopped"
for pid in "$console_pid" "$game_pid"; do
    [ "$(ps -o stat= -p "$pid" | cut -c1)" = T ] || fail "process $pid is not stopped"
done
tmux_ send-keys -t "$play" "stty -a > '$work/$play/stopped'; fg" Enter
wait_for "Тьма"
tmux_ send-keys -t "$play" 3 Enter
wait_for "Поймав пару летучих мышей, ты наконец словил и вайфай."
cmp -s "$work/$play/before" "$work/$play/stopped" || fail "the terminal kept the game's settings while stopped"
tmux_ send-keys -t "$play" C-d
for _ in $(seq 50); do
    running "$console_pid" || break
    sleep 0.1
done
tmux_ send-keys -t "$play" "echo \"exit status \$?\"; stty -a > '$work/$play/after'" Enter
wait_for "exit status 0"
for _ in $(seq 50); do
    [ -s "$work/$play/after" ] && break
    sleep 0.1
done
cmp -s "$work/$play/before" "$work/$play/after" || fail "the terminal's settings changed"
echo "Ctrl+Z stops game and console, fg continues both"

if [ -n "$game" ]; then
    play=other_locale
    tmux_ new-session -d -s "$play" -x 100 -y 40 "LC_ALL=C exec '$console'"
    for _ in $(seq 50); do
        pid=$(tmux_ display -p -t "$play" '#{pane_pid}')
        [ "$(readlink "/proc/$pid/exe")" = "$(realpath "$game")" ] && break
        sleep 0.1
    done
    [ "$(readlink "/proc/$pid/exe")" = "$(realpath "$game")" ] ||
        fail "on a terminal of another locale the console runs $(readlink "/proc/$pid/exe")"
    echo "on a terminal whose locale is not UTF-8 the game runs by itself"
fi
