// tyrymbum as a player starts it: the console of the game on a UTF-8
// terminal. The game writes code page 866 and reads it, and converts
// nothing; on a terminal whose locale says UTF-8 this program runs the game
// on a pseudo-terminal of its own, set up as the player's terminal is but
// with one byte a character, and relays between the two: each byte of the
// game becomes its UTF-8 character on the screen, each typed UTF-8
// character becomes its code page 866 byte. The pseudo-terminal's own line
// discipline echoes and edits the line, and turns Ctrl+C into the game's
// signal; the real terminal stays raw until the game ends, and is restored
// on every way out. The exit status is the game's: its number, or the same
// signal death. Anything else (pipes, files, a terminal of another
// character set) gets the game itself, by exec, and so does a terminal
// where no pseudo-terminal can be had, with a line that says so.
//
// Its parts: arguments.cpp (the arguments), game.cpp (finding and starting
// the game), locale.cpp, signals.cpp (signals and job control), terminal.cpp
// (the terminal's modes), relay.cpp, ending.cpp (the game's end) and
// keep_open.cpp (the window kept open after it, from the menu), with
// the state they share in state.hpp, over the kernel's calls
// (os/linux/kernel.hpp) and no C library; what the OS gives in its own way,
// and the start, in linux.cpp. All buffers are fixed at start-up; the
// relay allocates nothing.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"
#include "utf8_console/system.hpp"

#include <unistd.h>

namespace utf8_console {

constinit console_state state;

void run(int argc, char** argv, char** environment) {
    state.master = -1;
    state.screen = -1;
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
    const long game_side = open_relay();
    if (game_side < 0) {
        run_unconverted(game_side);
    }
    prepare_raw();
    take_signals_over();
    // Started in the background, the game starts (and writes its opening,
    // as the bare game does) and is stopped with this program at once.
    if (in_foreground()) {
        take_type_ahead(static_cast<int>(game_side));
    }
    const bool raw = make_raw();
    copy_window_size();
    start_game(static_cast<int>(game_side));
    if (!raw) {
        take_terminal();
    }
    relay();
    wait_for_game();
    if (const long failed = restore_terminal(); failed < 0) {
        say_settings_not_restored(failed);
    }
    keep_window_open();
    end_as_the_game_did();
}

} // namespace utf8_console
