# Sourced by the tests that play on a terminal of tmux: screen_shows PANE
# TEXT waits up to ten seconds for the pane to show TEXT, else ends the test
# with a FAIL line and the screen. The test defines tmux_ (tmux with its
# own socket).
screen_shows() {
    for _ in $(seq 100); do
        tmux_ capture-pane -p -t "$1" | grep -q -F -- "$2" && return 0
        sleep 0.1
    done
    echo "FAIL: the screen never showed: $2 (screen: $(tmux_ capture-pane -p -t "$1"))"
    exit 1
}
