// The player's terminal's modes (raw while the game runs, the player's own
// again on every way out) and the game's pseudo-terminal, set as the
// player's terminal is but with one byte a character.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"
#include "utf8_console/system.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>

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

void copy_window_size() {
    terminal::window_size size{};
    if (kernel::control(0, terminal::get_window_size, &size) == 0) {
        kernel::control(state.master, terminal::set_window_size, &size);
    }
}

// The terminal's modes are changed only from its foreground process group,
// whatever the shell made of SIGTTOU. A terminal that is not this program's
// controlling one has no foreground group of its own: it is never another's.
// (Where this program's own group cannot be known, the terminal is taken as
// its own: its settings are given back rather than left raw.)
bool in_foreground() {
    int foreground = 0;
    if (kernel::control(0, terminal::get_foreground_group, &foreground) < 0) {
        return true;
    }
    const long own_group = kernel::process_group(0);
    return own_group < 0 || foreground == own_group;
}

// Without waiting for output to drain: a screen that nobody reads must not
// keep the terminal raw.
long restore_terminal() {
    const terminal::settings* const settings = state.settings_to_restore;
    state.settings_to_restore = nullptr;
    if (settings == nullptr || !in_foreground()) {
        return 0;
    }
    return set_terminal_settings(0, *settings);
}

bool make_raw() {
    if (!in_foreground()) {
        return false;
    }
    state.settings_to_restore = &state.player;
    if (const long failed = set_terminal_settings(0, state.raw); failed < 0) {
        fail("cannot make the terminal raw", "", failed, 1);
    }
    copy_window_size();
    return true;
}

// Raw as a program takes a terminal that reads each key as it comes and
// shows each byte as it is written: no line editing, job keys, echo, flow
// control or conversions, eight bits a character.
void prepare_raw() {
    terminal::settings& raw = state.raw;
    raw = state.player;
    raw.input &=
        ~(terminal::ignore_break | terminal::break_interrupts | terminal::mark_parity_errors |
          terminal::strip_eighth_bit | terminal::newline_to_return | terminal::ignore_return |
          terminal::return_to_newline | terminal::output_flow_control);
    raw.output &= ~terminal::process_output;
    raw.local &= ~(terminal::echo | terminal::echo_newline | terminal::line_editing |
                   terminal::key_signals | terminal::extended_keys);
    raw.control &= ~(terminal::character_size | terminal::parity);
    raw.control |= terminal::eight_bits;
    raw.keys[terminal::least_read] = 1;
    raw.keys[terminal::read_time] = 0;
}

// Opens what the relay needs: the signal pipe, the game's pseudo-terminal
// (set as the player's terminal is except that a character is one byte, so
// that Backspace erases one code page 866 character) and the screen. Returns
// the game's side, open, or the negated errno.
long open_relay() {
    if (const long failed = signal_pipe(state.signal_pipe); failed < 0) {
        return failed;
    }
    const long master = open_pseudo_terminal(state.game_side, sizeof state.game_side);
    if (master < 0) {
        return master;
    }
    state.master = static_cast<int>(master);
    const long game_side = kernel::open(state.game_side, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (game_side < 0) {
        return game_side;
    }
    state.game_settings = state.player;
    state.game_settings.input &= ~terminal::utf8_input;
    if (const long failed = set_terminal_settings(static_cast<int>(game_side), state.game_settings);
        failed < 0) {
        return failed;
    }
    state.screen = open_screen();
    return game_side;
}

// What was typed before the terminal was made raw, taken while it is still
// the player's: each line as the player's line discipline edited it, and an
// end of input (Ctrl+D) as the game's terminal's own end-of-input key, so
// that it keeps its meaning there. Taken before the game starts, with the
// game's echo off: the player's terminal has shown it already.
void take_type_ahead(int game_side) {
    if ((state.player.local & terminal::line_editing) == 0) {
        return;
    }
    const std::uint8_t end_key = state.player.keys[terminal::end_of_input_key];
    std::uint8_t* const ahead = state.typed_ahead;
    std::size_t ahead_end = 0;
    while (ahead_end + sizeof state.typed + 1 <= sizeof state.typed_ahead) {
        kernel::poll_record waiting{0, POLLIN, 0};
        if (kernel::poll(&waiting, 1, 0) != 1 || (waiting.answer & POLLIN) == 0) {
            break;
        }
        // Each read gives one line, or what Ctrl+D ended.
        const long got = kernel::read(0, state.typed, sizeof state.typed - 1);
        if (got < 0) {
            break;
        }
        const auto length = static_cast<std::size_t>(got);
        ahead_end += state.decoder.convert(state.typed, length, ahead + ahead_end);
        const std::uint8_t last = length == 0 ? 0 : state.typed[length - 1];
        const bool line_ended =
            length > 0 && (last == '\n' || last == state.player.keys[terminal::end_of_line_key] ||
                           last == state.player.keys[terminal::end_of_line_key_2]);
        if (!line_ended && end_key != terminal::no_key) {
            ahead[ahead_end++] = end_key;
        }
        if (length == 0 && (waiting.answer & POLLHUP) != 0) {
            break;
        }
    }
    if (ahead_end == 0) {
        return;
    }
    terminal::settings quiet = state.game_settings;
    quiet.local &= ~(terminal::echo | terminal::echo_newline);
    set_terminal_settings(game_side, quiet);
    write_all(state.master, ahead, ahead_end);
    // The line discipline takes the bytes in a while; its echo is set back
    // once they are there.
    kernel::poll_record arrived{game_side, POLLIN, 0};
    kernel::poll(&arrived, 1, 200);
    set_terminal_settings(game_side, state.game_settings);
}

} // namespace utf8_console
