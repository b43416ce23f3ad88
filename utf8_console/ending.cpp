// The game's end: told to end by a signal and given a grace time, collected,
// killed if it does not end, and this program ending as it did.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace utf8_console {

long long now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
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
    pid_t got = 0;
    do {
        got = waitpid(state.game, &status, options);
    } while (got < 0 && errno == EINTR);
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
        pollfd signals{state.signal_pipe[0], POLLIN, 0};
        if (poll(&signals, 1, static_cast<int>(left)) > 0) {
            unsigned char taken[64];
            [[maybe_unused]] const ssize_t ignored =
                read(state.signal_pipe[0], taken, sizeof taken);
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
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        set_handler(signal_number, SIG_DFL);
        unblock_signal(signal_number);
        raise(signal_number);
        _exit(128 + signal_number);
    }
    _exit(WIFEXITED(game_status) ? WEXITSTATUS(game_status) : 1);
}

} // namespace utf8_console
