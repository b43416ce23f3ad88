// The player's terminal's modes (raw while the game runs, the player's own
// again on every way out) and the game's pseudo-terminal, set as the
// player's terminal is but with one byte a character.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"
#include "utf8_console/system.hpp"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace utf8_console {

void copy_window_size() {
    winsize size{};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) {
        ioctl(state.master, TIOCSWINSZ, &size);
    }
}

// The terminal's modes are changed only from its foreground process group,
// whatever the shell made of SIGTTOU. A terminal that is not this program's
// controlling one has no foreground group of its own: it is never another's.
bool in_foreground() {
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground < 0 || foreground == getpgrp();
}

namespace {

// The terminal's settings, again where a signal broke the call.
bool set_terminal(const termios* settings) {
    int done = 0;
    do {
        done = tcsetattr(STDIN_FILENO, TCSANOW, settings);
    } while (done != 0 && errno == EINTR);
    return done == 0;
}

} // namespace

// Without waiting for output to drain: a screen that nobody reads must not
// keep the terminal raw.
bool restore_terminal() {
    const termios* const settings = state.settings_to_restore;
    state.settings_to_restore = nullptr;
    if (settings == nullptr || !in_foreground()) {
        return true;
    }
    return set_terminal(settings);
}

bool make_raw() {
    if (!in_foreground()) {
        return false;
    }
    state.settings_to_restore = &state.player;
    if (!set_terminal(&state.raw)) {
        fail("cannot make the terminal raw", "", 1);
    }
    copy_window_size();
    return true;
}

void prepare_raw() {
    state.raw = state.player;
    cfmakeraw(&state.raw);
    state.raw.c_cc[VMIN] = 1;
    state.raw.c_cc[VTIME] = 0;
}

// Opens what the relay needs: the signal pipe, the game's pseudo-terminal
// (set as the player's terminal is except that a character is one byte, so
// that Backspace erases one code page 866 character) and the screen. Returns
// the game's side, open, or -1 with errno.
int open_relay() {
    if (!signal_pipe(state.signal_pipe)) {
        return -1;
    }
    state.master = open_pseudo_terminal(state.game_side, sizeof state.game_side);
    if (state.master < 0) {
        return -1;
    }
    const int game_side = open(state.game_side, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (game_side < 0) {
        return -1;
    }
    state.game_settings = state.player;
    state.game_settings.c_iflag &= ~utf8_input_flag;
    if (tcsetattr(game_side, TCSANOW, &state.game_settings) != 0) {
        return -1;
    }
    char screen_name[PATH_MAX];
    if (ttyname_r(STDOUT_FILENO, screen_name, sizeof screen_name) == 0) {
        state.screen = open(screen_name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    if (state.screen < 0) {
        // A terminal that cannot be opened by its name is written as it is;
        // a write blocked there still gives way to every signal.
        state.screen = STDOUT_FILENO;
    }
    return game_side;
}

// What was typed before the terminal was made raw, taken while it is still
// the player's: each line as the player's line discipline edited it, and an
// end of input (Ctrl+D) as the game's terminal's own end-of-input key, so
// that it keeps its meaning there. Taken before the game starts, with the
// game's echo off: the player's terminal has shown it already.
void take_type_ahead(int game_side) {
    if ((state.player.c_lflag & ICANON) == 0) {
        return;
    }
    const cc_t end_key = state.player.c_cc[VEOF];
    std::uint8_t* const ahead = state.typed_ahead;
    std::size_t ahead_end = 0;
    while (ahead_end + sizeof state.typed + 1 <= sizeof state.typed_ahead) {
        pollfd waiting{STDIN_FILENO, POLLIN, 0};
        if (poll(&waiting, 1, 0) != 1 || (waiting.revents & POLLIN) == 0) {
            break;
        }
        // Each read gives one line, or what Ctrl+D ended.
        const ssize_t got = read(STDIN_FILENO, state.typed, sizeof state.typed - 1);
        if (got < 0) {
            break;
        }
        const std::size_t length = static_cast<std::size_t>(got);
        ahead_end += state.decoder.convert(state.typed, length, ahead + ahead_end);
        const std::uint8_t last = length == 0 ? 0 : state.typed[length - 1];
        const bool line_ended = length > 0 && (last == '\n' || last == state.player.c_cc[VEOL] ||
                                               last == state.player.c_cc[VEOL2]);
        if (!line_ended && end_key != _POSIX_VDISABLE) {
            ahead[ahead_end++] = end_key;
        }
        if (length == 0 && (waiting.revents & POLLHUP) != 0) {
            break;
        }
    }
    if (ahead_end == 0) {
        return;
    }
    termios quiet = state.game_settings;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    tcsetattr(game_side, TCSANOW, &quiet);
    write_all(state.master, ahead, ahead_end);
    // The line discipline takes the bytes in a while; its echo is set back
    // once they are there.
    pollfd arrived{game_side, POLLIN, 0};
    poll(&arrived, 1, 200);
    tcsetattr(game_side, TCSANOW, &state.game_settings);
}

} // namespace utf8_console
