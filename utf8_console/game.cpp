// Finding the game beside this program and starting it: on the console's
// pseudo-terminal, or by itself where the console cannot convert.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"
#include "utf8_console/system.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace utf8_console {

// The game beside this program's own file, found from its real path, so
// that a symbolic link to the program finds it as well.
void find_game() {
    char self[path_size];
    if (const long failed = own_file(self, sizeof self); failed < 0) {
        fail("cannot find its own file", "", failed, 127);
    }
    std::size_t directory = text_length(self);
    while (directory > 0 && self[directory - 1] != '/') {
        --directory;
    }
    if (directory == 0) {
        fail("cannot find its own file", "", -ENOENT, 127);
    }
    const std::size_t name = sizeof TYRYMBUM_GAME;
    if (directory + name > sizeof state.game_path) {
        fail("cannot find the game", "", -ENAMETOOLONG, 127);
    }
    std::memcpy(state.game_path, self, directory);
    std::memcpy(state.game_path + directory, TYRYMBUM_GAME, name);
}

void exec_game() {
    char* const arguments[] = {state.game_path, nullptr};
    const long failed = kernel::execute(state.game_path, arguments, state.environment);
    fail("cannot start ", state.game_path, failed, failed == -ENOENT ? 127 : 126);
}

// Where the console cannot convert, the game runs by itself, as on a pipe,
// after one line on standard error in both languages.
void run_unconverted(long error) {
    say("tyrymbum: перекодировать нельзя, игра идёт в кодовой странице 866; "
        "cannot convert, the game runs in code page 866: ");
    say_reason(error);
    run_game_then_keep_open();
}

// The game's process group, or the game alone while it has not yet made
// its own session; nothing once the game is collected, whose number may
// then be another process's.
void signal_game(int signal_number) {
    if (state.game <= 0 || state.game_reaped != 0) {
        return;
    }
    if (kernel::kill(-state.game, signal_number) != 0) {
        kernel::kill(state.game, signal_number);
    }
}

// Starts the game on its pseudo-terminal as the leader of a session of its
// own, with the signals as the player's shell gave them.
void start_game(int game_side) {
    const bool error_on_terminal = is_terminal(2);
    kernel::signal_set before = 0;
    const bool masked = kernel::set_blocked_signals(~kernel::signal_set{0}, &before) >= 0;
    const long started = kernel::fork();
    if (started < 0) {
        fail("cannot start the game", "", started, 1);
    }
    if (started == 0) {
        // A game that would read and write the player's terminal beside the
        // relay is not started. The terminal and the window are the
        // console's to give back.
        state.settings_to_restore = nullptr;
        state.keep_open = false;
        give_signals_back();
        long failed = kernel::new_session();
        if (failed >= 0) {
            failed = kernel::control(game_side, terminal::make_controlling, 0L);
        }
        for (int descriptor = 0; descriptor < (error_on_terminal ? 3 : 2) && failed >= 0;
             ++descriptor) {
            failed = kernel::duplicate(game_side, descriptor);
        }
        if (failed < 0) {
            fail("cannot give the game its terminal", "", failed, 126);
        }
        exec_game();
    }
    state.game = started;
    if (masked) {
        kernel::set_blocked_signals(before);
    }
    kernel::close(game_side);
}

} // namespace utf8_console
