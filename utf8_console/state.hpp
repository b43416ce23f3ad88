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

#include "utf8_console/console.hpp"

#include <cstddef>
#include <cstdint>

namespace utf8_console {

// The longest path the console keeps (PATH_MAX).
constexpr std::size_t path_size = 4096;
// The most entries the game's environment holds, its null among them; a
// longer environment is run unconverted.
constexpr std::size_t environment_size = 4096;
// The signals' numbers (NSIG): 1 to 64.
constexpr int signal_limit = 65;

struct console_state {
    // linux.cpp, at the process's start: the environment that the game gets
    // too.
    char** environment = nullptr;

    // game.cpp, once at start-up: the environment the game gets, this
    // program's own with the entry that makes the game's terminal UTF-8.
    char* game_environment[environment_size]{};

    // terminal.cpp: the player's settings, taken once, and the game's:
    // the player's own, with a character of several bytes erased whole.
    terminal::settings player{};
    terminal::settings game_settings{};
    // Set by terminal.cpp while the terminal has the game's settings, for
    // a failure or a fault to restore the player's.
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

    // signals.cpp, once at start-up: SIGTSTP (Ctrl+Z, for both processes)
    // is this program's to handle unless the shell ignored or blocked it;
    // then it stops neither.
    bool suspend_key_ours = false;

    // game.cpp (the game started) and ending.cpp (collected, told to end,
    // killed): read by the fault handler.
    volatile long game = 0;
    volatile int game_reaped = 0;
    int game_status = 0;
    // When a game told to end must have ended, in CLOCK_MONOTONIC
    // milliseconds, or 0 while it has not been told; the first signal that
    // told it.
    long long kill_deadline = 0;
    int told_by = 0;
    // The game did not end by that signal in time and was killed.
    bool killed = false;
    // signals.cpp and game.cpp: the game's end comes as a SIGCHLD (its
    // handler set, the signal unblocked); where it cannot, the watch looks
    // for the end in a while.
    bool game_end_signalled = false;

    // signals.cpp: continued in the background, this program keeps the
    // game stopped and waits for the terminal's foreground.
    bool waiting_for_terminal = false;

    // game.cpp, once at start-up: the game beside this program's own file.
    char game_path[path_size]{};
};

extern constinit console_state state;

} // namespace utf8_console
