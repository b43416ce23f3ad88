// The game's end: told to end by a signal and given a grace time, collected,
// killed if it does not end, and this program ending as it did.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"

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

void wait_for_game() {
    // The game's side closes as it ends; a game still there is given the
    // grace time to end, then killed. Its SIGCHLD wakes the wait.
    const long long deadline =
        state.kill_deadline != 0 ? state.kill_deadline : now_ms() + ending_grace_ms;
    reap_game(WNOHANG);
    for (long long left = deadline - now_ms(); state.game_reaped == 0 && left > 0;
         left = deadline - now_ms()) {
        kernel::poll_record signals{state.signal_pipe[0], POLLIN, 0};
        if (kernel::poll(&signals, 1, static_cast<long>(left)) > 0) {
            std::uint8_t taken[64];
            kernel::read(state.signal_pipe[0], taken, sizeof taken);
        }
        reap_game(WNOHANG);
    }
    if (state.game_reaped == 0) {
        state.killed = true;
        signal_game(SIGKILL);
        reap_game(0);
    }
}

// Ends as the game did: with its number, or by the same signal, without a
// core file of this program; a game that a signal did not end in time was
// killed, and this program ends by that signal. A game killed that no
// signal told to end (it closed its terminal, or the player's closed, and
// went on) is said so.
void end_as_the_game_did() {
    const int game_status = state.game_status;
    int signal_number = WIFSIGNALED(game_status) ? WTERMSIG(game_status) : 0;
    if (state.killed && state.told_by == 0) {
        say("tyrymbum: the game left its terminal but did not end, and was killed\n");
    }
    if (state.killed && state.told_by != 0 && signal_number == SIGKILL) {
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
