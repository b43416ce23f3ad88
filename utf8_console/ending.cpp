// The game's end: watched for while it plays, told to end by a signal and
// given a grace time, collected, killed if it does not end, and this program
// ending as it did.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace utf8_console {

long long now_ms() {
    return kernel::monotonic_ms();
}

void tell_game_to_end(int signal_number) {
    if (state.told_by == 0) {
        state.told_by = signal_number;
    }
    signal_game(signal_number);
    signal_game(SIGCONT);
    if (state.kill_deadline == 0) {
        state.kill_deadline = now_ms() + ending_grace_ms;
    }
}

void reap_game(int options) {
    if (state.game_reaped != 0) {
        return;
    }
    int status = 0;
    long got = 0;
    do {
        got = kernel::wait_for(state.game, &status, options);
    } while (got == -EINTR);
    if (got == state.game) {
        state.game_status = status;
        state.game_reaped = 1;
    }
}

namespace {

// How long the watch may wait: until a game told to end must have ended, or
// a while when it waits for the terminal's foreground or cannot be told of
// the game's end; -1 for as long as it takes.
long next_timeout() {
    long long until = -1;
    if (state.kill_deadline != 0) {
        until = std::max(0LL, state.kill_deadline - now_ms());
    }
    if (state.waiting_for_terminal || !state.game_end_signalled) {
        until = until < 0 ? look_again_ms : std::min(until, look_again_ms);
    }
    return static_cast<long>(until);
}

void on_time_out() {
    if (state.kill_deadline != 0 && now_ms() >= state.kill_deadline) {
        state.killed = true;
        signal_game(SIGKILL);
        state.kill_deadline = 0;
    }
    if (state.waiting_for_terminal) {
        take_terminal();
    }
}

} // namespace

// The game plays on the player's terminal; this program waits for its
// signals (the game's end among them, by SIGCHLD) until the game is
// collected.
void watch_game() {
    reap_game(WNOHANG);
    while (state.game_reaped == 0) {
        kernel::poll_record signals{state.signal_pipe[0], POLLIN, 0};
        const long count = kernel::poll(&signals, 1, next_timeout());
        if (count < 0 && count != -EINTR) {
            fail("cannot wait for the game", "", count, 1);
        }
        if (count == 0) {
            on_time_out();
        } else if (count > 0) {
            take_signals();
        }
        reap_game(WNOHANG);
    }
}

// Ends as the game did: with its number, or by the same signal, without a
// core file of this program; a game that a signal did not end in time was
// killed, and this program ends by that signal.
void end_as_the_game_did() {
    const int game_status = state.game_status;
    int signal_number = WIFSIGNALED(game_status) ? WTERMSIG(game_status) : 0;
    if (state.killed && signal_number == SIGKILL) {
        signal_number = state.told_by;
    }
    if (signal_number != 0) {
        kernel::set_limit(RLIMIT_CORE, 0);
        set_handler(signal_number, kernel::default_action);
        unblock_signal(signal_number);
        raise_signal(signal_number);
        kernel::exit_group(128 + signal_number);
    }
    kernel::exit_group(WIFEXITED(game_status) ? WEXITSTATUS(game_status) : 1);
}

} // namespace utf8_console
