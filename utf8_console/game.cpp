// Finding the game beside this program and starting it: on the player's
// terminal in UTF-8, or by itself where the console cannot convert.
#include "platform/platform.hpp"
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

void exec_game(char** environment) {
    char* const arguments[] = {state.game_path, nullptr};
    const long failed = kernel::execute(state.game_path, arguments, environment);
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

// Where the console converts, the game's environment is this program's with
// the entry that makes the game's terminal UTF-8 in place of any such entry
// of its own; 0, or -E2BIG for an environment too long to hold.
long prepare_game_environment() {
    const auto& marker = platform::utf8_terminal_entry;
    std::size_t count = 0;
    for (char** entry = state.environment; *entry != nullptr; ++entry) {
        // An entry of the same name, up to its '=', is left out.
        const char* const text = *entry;
        std::size_t at = 0;
        while (marker[at] != '=' && text[at] == marker[at]) {
            ++at;
        }
        if (marker[at] == '=' && text[at] == '=') {
            continue;
        }
        if (count + 2 > environment_size) {
            return -E2BIG;
        }
        state.game_environment[count++] = *entry;
    }
    state.game_environment[count++] = const_cast<char*>(marker);
    state.game_environment[count] = nullptr;
    return 0;
}

// The game alone: it is in this program's process group, and so gets the
// terminal's own signals as this program does; nothing once the game is
// collected, whose number may then be another process's.
void signal_game(int signal_number) {
    if (state.game <= 0 || state.game_reaped != 0) {
        return;
    }
    kernel::kill(state.game, signal_number);
}

// Starts the game on the player's terminal, in UTF-8, with the signals as
// the player's shell gave them.
void start_game() {
    kernel::signal_set before = 0;
    const bool masked = kernel::set_blocked_signals(~kernel::signal_set{0}, &before) >= 0;
    const long started = kernel::fork();
    if (started < 0) {
        fail("cannot start the game", "", started, 1);
    }
    if (started == 0) {
        // The terminal and the window are the console's to give back.
        state.settings_to_restore = nullptr;
        state.keep_open = false;
        give_signals_back();
        exec_game(state.game_environment);
    }
    state.game = started;
    if (masked && kernel::set_blocked_signals(before) < 0) {
        state.game_end_signalled = false;
    }
}

} // namespace utf8_console
