// Everything the console program keeps while it runs, in one place, each
// part with the file that changes it. All of it is zero at start, so that it
// takes no room in the program's file (on a processor of 64 KiB pages, a
// page of data alone would be 64 KiB of it): the descriptors that are not
// open yet are made -1 by run() before anything reads them, and a game of
// number 0 is none. Nothing else in the program is
// mutable; the signal handlers write only the signal pipe (the fault
// handler also gives the terminal back, clearing settings_to_restore) and
// read what is marked volatile.
#pragma once

#include "console/code_page.hpp"
#include "utf8_console/console.hpp"

#include <cstddef>
#include <cstdint>

namespace utf8_console {

constexpr std::size_t typed_size = 4096;
constexpr std::size_t game_output_size = 4096;
// The longest path the console keeps (PATH_MAX).
constexpr std::size_t path_size = 4096;
// The signals' numbers (NSIG): 1 to 64.
constexpr int signal_limit = 65;

struct console_state {
    // linux.cpp, at the process's start: the environment that the game gets
    // too.
    char** environment = nullptr;

    // terminal.cpp: the player's settings, taken once, the raw ones made
    // from them, and the game's; the game's pseudo-terminal (its master,
    // opened once, closed by relay.cpp when the player's terminal closes)
    // and the screen.
    terminal::settings player{};
    terminal::settings raw{};
    terminal::settings game_settings{};
    int master = 0;
    // The player's terminal opened again, non-blocking, so that its file
    // flags stay as the player's programs left them.
    int screen = 0;
    char game_side[32]{};
    // Set by terminal.cpp while the player's terminal is raw, for a failure
    // or a fault to restore it.
    const terminal::settings* volatile settings_to_restore = nullptr;

    // signals.cpp, once at start-up: the pipe that the handlers write one
    // byte a signal to; whether the player's shell gave each signal ignored
    // at exec (what an exec keeps of its action), whether this program
    // changed it, and the signal mask.
    int signal_pipe[2]{};
    bool ignored_at_exec[signal_limit]{};
    bool changed[signal_limit]{};
    kernel::signal_set mask_at_exec = 0;

    // arguments.cpp: started with --keep-open (from the desktop menu).
    bool keep_open = false;
    // utf8_console.cpp: the terminal shows UTF-8 (its locale says so, or the
    // terminal itself).
    bool utf8_screen = false;

    // signals.cpp, once at start-up: Ctrl+Z is this program's to handle unless the shell ignored or
    // blocked SIGTSTP; then the key goes to the game's terminal, which
    // stops nothing.
    bool suspend_key_ours = false;

    // game.cpp (the game started) and ending.cpp (collected, told to end,
    // killed): read by the fault handler.
    volatile long game = 0;
    volatile int game_reaped = 0;
    int game_status = 0;
    // When a game told to end must have ended, in CLOCK_MONOTONIC
    // milliseconds, or 0 while it has not been told; the first signal that
    // told it. Also set by relay.cpp when the player's terminal closes.
    long long kill_deadline = 0;
    int told_by = 0;
    // The game did not end by that signal in time and was killed.
    bool killed = false;

    // signals.cpp: continued in the background, this program keeps the
    // game stopped and waits for the terminal's foreground.
    bool waiting_for_terminal = false;
    // relay.cpp: when what the ended game left for the screen is dropped,
    // shown or not, in CLOCK_MONOTONIC milliseconds; 0 while it runs.
    long long drop_deadline = 0;

    // relay.cpp (and terminal.cpp for what was typed ahead): where in the
    // buffers below lie what was typed and not yet converted, its code page
    // 866 bytes still to hand over, and the UTF-8 of what the game wrote
    // still to show.
    std::size_t typed_start = 0;
    std::size_t typed_end = 0;
    std::size_t to_game_start = 0;
    std::size_t to_game_end = 0;
    std::size_t screen_start = 0;
    std::size_t screen_end = 0;
    console::code_page::utf8_decoder decoder;
    // Ctrl+V was the last key, so the next one is taken as it is.
    bool literal_next = false;
    // relay.cpp, and signals.cpp when a game told to end has ended with
    // its output unshown.
    bool screen_gone = false;
    bool terminal_gone = false;
    bool game_side_closed = false;

    // game.cpp, once at start-up: the game beside this program's own file.
    char game_path[path_size]{};

    // terminal.cpp: what was typed before the terminal was made raw,
    // converted; the player's line discipline holds no more than a line
    // buffer's worth.
    std::uint8_t typed_ahead[3 * typed_size]{};

    // relay.cpp (and terminal.cpp): what was typed, its code page 866
    // bytes, what the game wrote and its UTF-8.
    std::uint8_t typed[typed_size]{};
    std::uint8_t to_game[typed_size + 2]{};
    std::uint8_t from_game[game_output_size]{};
    std::uint8_t to_screen[3 * game_output_size]{};
};

extern constinit console_state state;

} // namespace utf8_console
