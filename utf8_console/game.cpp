// Finding the game beside this program and starting it: on the console's
// pseudo-terminal, or by itself where the console cannot convert.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"
#include "utf8_console/system.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace utf8_console {

// The game beside this program's own file, found from its real path, so
// that a symbolic link to the program finds it as well.
void find_game() {
    char self[PATH_MAX];
    if (!own_file(self, sizeof self)) {
        fail("cannot find its own file", "", 127);
    }
    const char* slash = std::strrchr(self, '/');
    if (slash == nullptr) {
        errno = ENOENT;
        fail("cannot find its own file", "", 127);
    }
    const std::size_t directory = static_cast<std::size_t>(slash + 1 - self);
    const std::size_t name = sizeof TYRYMBUM_GAME;
    if (directory + name > sizeof state.game_path) {
        errno = ENAMETOOLONG;
        fail("cannot find the game", "", 127);
    }
    std::memcpy(state.game_path, self, directory);
    std::memcpy(state.game_path + directory, TYRYMBUM_GAME, name);
}

void exec_game() {
    char* const arguments[] = {state.game_path, nullptr};
    execv(state.game_path, arguments);
    fail("cannot start ", state.game_path, errno == ENOENT ? 127 : 126);
}

// Where the console cannot convert, the game runs by itself, as on a pipe,
// after one line on standard error in both languages.
void run_unconverted() {
    const char* reason = std::strerror(errno);
    say("tyrymbum: перекодировать нельзя, игра идёт в кодовой странице 866; "
        "cannot convert, the game runs in code page 866: ");
    say(reason);
    say("\n");
    run_game_then_keep_open();
}

// The game's process group, or the game alone while it has not yet made
// its own session; nothing once the game is collected, whose number may
// then be another process's.
void signal_game(int signal_number) {
    if (state.game <= 0 || state.game_reaped != 0) {
        return;
    }
    if (kill(-state.game, signal_number) != 0) {
        kill(state.game, signal_number);
    }
}

// Starts the game on its pseudo-terminal as the leader of a session of its
// own, with the signals as the player's shell gave them.
void start_game(int game_side) {
    const bool error_on_terminal = isatty(STDERR_FILENO) != 0;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_SETMASK, &all, &before);
    const pid_t started = fork();
    if (started < 0) {
        fail("cannot start the game", "", 1);
    }
    if (started == 0) {
        // A game that would read and write the player's terminal beside the
        // relay is not started. The terminal and the window are the
        // console's to give back.
        state.settings_to_restore = nullptr;
        state.keep_open = false;
        give_signals_back();
        if (setsid() < 0 || ioctl(game_side, TIOCSCTTY, 0) != 0 ||
            dup2(game_side, STDIN_FILENO) < 0 || dup2(game_side, STDOUT_FILENO) < 0 ||
            (error_on_terminal && dup2(game_side, STDERR_FILENO) < 0)) {
            fail("cannot give the game its terminal", "", 126);
        }
        exec_game();
    }
    state.game = started;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(game_side);
}

} // namespace utf8_console
