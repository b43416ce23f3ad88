// The player's terminal's modes: the game's while it runs (the player's own,
// with a character of several bytes erased whole), the player's own again on
// every way out.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"
#include "utf8_console/system.hpp"

#include <cerrno>

namespace utf8_console {

long terminal_settings(int descriptor, terminal::settings& settings) {
    return kernel::terminal_attributes(descriptor, &settings);
}

bool is_terminal(int descriptor) {
    terminal::settings settings{};
    return terminal_settings(descriptor, settings) == 0;
}

long set_terminal_settings(int descriptor, const terminal::settings& settings,
                           bool dropping_input) {
    const unsigned long request =
        dropping_input ? terminal::set_settings_dropping_input : terminal::set_settings;
    long done = 0;
    do {
        done = kernel::control(descriptor, request, const_cast<terminal::settings*>(&settings));
    } while (done == -EINTR);
    return done;
}

// The terminal's modes are changed only from its foreground process group,
// whatever the shell made of SIGTTOU. A terminal that is not this program's
// controlling one has no foreground group of its own: it is never another's.
// (Where this program's own group cannot be known, the terminal is taken as
// its own: its settings are given back rather than left changed.)
bool in_foreground() {
    int foreground = 0;
    if (kernel::control(0, terminal::get_foreground_group, &foreground) < 0) {
        return true;
    }
    const long own_group = kernel::process_group(0);
    return own_group < 0 || foreground == own_group;
}

// Without waiting for output to drain: a screen that nobody reads must not
// keep the game's settings.
long restore_terminal() {
    const terminal::settings* const settings = state.settings_to_restore;
    state.settings_to_restore = nullptr;
    if (settings == nullptr || !in_foreground()) {
        return 0;
    }
    return set_terminal_settings(0, *settings);
}

// The game's settings where they differ from the player's (a terminal that
// does not say iutf8), if this program is in the terminal's foreground process
// group; false, with nothing changed, otherwise. A terminal that refuses is a
// failure.
bool set_game_settings() {
    if ((state.player.input & terminal::utf8_input) != 0) {
        return true;
    }
    if (!in_foreground()) {
        return false;
    }
    state.settings_to_restore = &state.player;
    if (const long failed = set_terminal_settings(0, state.game_settings); failed < 0) {
        fail("cannot set the terminal's modes", "", failed, 1);
    }
    return true;
}

// The player's settings, and the input taken as UTF-8: the line discipline
// then erases a typed character whole, however many bytes it has.
void prepare_game_settings() {
    state.game_settings = state.player;
    state.game_settings.input |= terminal::utf8_input;
}

} // namespace utf8_console
