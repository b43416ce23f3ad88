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
// the state they share in state.hpp. All buffers are fixed at start-up; the
// relay allocates nothing.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"

#include <termios.h>
#include <unistd.h>

namespace utf8_console {

console_state state;

} // namespace utf8_console

int main(int argc, char** argv) {
    using namespace utf8_console;
    if (const int status = answer_arguments(argc, argv); status >= 0) {
        return status;
    }
    find_game();
    const bool converting = utf8_terminal();
    state.utf8_screen = converting || terminal_says_utf8();
    if (!converting && state.utf8_screen) {
        say_the_locale_is_not_utf8();
    }
    if (!converting || tcgetattr(STDIN_FILENO, &state.player) != 0 ||
        access(state.game_path, X_OK) != 0) {
        run_game_then_keep_open();
    }
    const int game_side = open_relay();
    if (game_side < 0) {
        run_unconverted();
    }
    prepare_raw();
    take_signals_over();
    // Started in the background, the game starts (and writes its opening,
    // as the bare game does) and is stopped with this program at once.
    if (in_foreground()) {
        take_type_ahead(game_side);
    }
    const bool raw = make_raw();
    copy_window_size();
    start_game(game_side);
    if (!raw) {
        take_terminal();
    }
    relay();
    wait_for_game();
    if (!restore_terminal()) {
        say_settings_not_restored();
    }
    keep_window_open();
    end_as_the_game_did();
}
