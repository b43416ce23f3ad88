// tyrymbum as a player starts it: the console of the game on a UTF-8
// terminal. The game writes and reads code page 866; on a terminal whose
// locale says UTF-8 this program starts it there with the one entry of its
// environment that makes the game write each character in UTF-8 and take
// what is typed in UTF-8 back to code page 866. The player's own terminal
// does the rest, as for any program: its line discipline echoes and edits
// the line (a character of several bytes erased whole: the terminal says
// iutf8 while the game runs), and its job keys signal both processes. The
// game is this program's child, so that the terminal's settings are given
// back on every way out; the exit status is the game's: its number, or the
// same signal death. Anything else (pipes, files, a terminal of another
// character set) gets the game itself, by exec, and so does a terminal
// where the console cannot watch the game, with a line that says so.
//
// Its parts: arguments.cpp (the arguments), game.cpp (finding and starting
// the game), locale.cpp, signals.cpp (signals and job control), terminal.cpp
// (the terminal's modes), ending.cpp (watching the game to its end) and
// keep_open.cpp (the window kept open after it, from the menu), with
// the state they share in state.hpp, over the kernel's calls
// (os/linux/kernel.hpp) and no C library; what the OS gives in its own way,
// and the start, in linux.cpp. All its memory is fixed at start-up.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"
#include "utf8_console/system.hpp"

#include <unistd.h>

namespace utf8_console {

constinit console_state state;

void run(int argc, char** argv, char** environment) {
    state.signal_pipe[0] = -1;
    state.signal_pipe[1] = -1;
    state.environment = environment;
    if (const int status = answer_arguments(argc, argv); status >= 0) {
        kernel::exit_group(status);
    }
    find_game();
    const bool converting = utf8_terminal();
    state.utf8_screen = converting || terminal_says_utf8();
    if (!converting && state.utf8_screen) {
        say_the_locale_is_not_utf8();
    }
    if (!converting || terminal_settings(0, state.player) != 0 ||
        kernel::access(state.game_path, X_OK) != 0) {
        run_game_then_keep_open();
    }
    if (const long failed = prepare_game_environment(); failed < 0) {
        run_unconverted(failed);
    }
    if (const long failed = signal_pipe(state.signal_pipe); failed < 0) {
        run_unconverted(failed);
    }
    prepare_game_settings();
    take_signals_over();
    // Started in the background, the game starts (and writes its opening,
    // as the bare game does); where the terminal's settings must change,
    // it is then stopped with this program until the foreground is theirs.
    const bool settings_taken = set_game_settings();
    start_game();
    if (!settings_taken) {
        take_terminal();
    }
    watch_game();
    if (const long failed = restore_terminal(); failed < 0) {
        say_settings_not_restored(failed);
    }
    keep_window_open();
    end_as_the_game_did();
}

} // namespace utf8_console
