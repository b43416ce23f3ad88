// The console program's parts, each in a file of its own; their state is in
// state.hpp.
#pragma once

#include "linux_terminal.hpp"
#include "os/linux/kernel.hpp"

#include <cstddef>
#include <cstdint>

namespace utf8_console {

// The kernel's calls and the terminal's layouts, as this processor's Linux
// has them.
namespace kernel = platform::kernel;
namespace terminal = platform::linux_terminal;

// report.cpp: writing whole, and the one-line reports.
// Writes everything, waiting while a non-blocking descriptor is full.
bool write_all(int descriptor, const void* data, std::size_t length);
void say(const char* text);
// `text` with every control character and every byte that is not UTF-8
// shown as \xNN.
void say_visible(const char* text);
// What a failed call's `error` (its negated errno) means, in a few words.
const char* reason_of(long error);
// `error`'s reason, then a line's end.
void say_reason(long error);
void say_settings_not_restored(long error);
// Says what failed and why (`error`, a call's negated errno), restores the
// terminal, and ends with `status`; `detail` is a name, shown visible.
[[noreturn]] void fail(const char* what, const char* detail, long error, int status);

// The length of a NUL-ended text, and whether two are the same.
std::size_t text_length(const char* text);
bool same_text(const char* one, const char* other);

// arguments.cpp: --help, --version and the refusals; the status to end with,
// or -1 to run the game.
int answer_arguments(int argc, char** argv);

// locale.cpp: both standard input and output a terminal, under a locale
// that names UTF-8.
bool utf8_terminal();
bool terminal_says_utf8();
void say_the_locale_is_not_utf8();

// game.cpp: finding and starting the game.
void find_game();
[[noreturn]] void exec_game(char** environment);
[[noreturn]] void run_unconverted(long error);
long prepare_game_environment();
void start_game();
void signal_game(int signal_number);

// signals.cpp: signals and job control.
void take_signals_over();
void give_signals_back();
// The handler value is a routine, kernel::default_action or
// kernel::ignore_signal; every signal is blocked while a routine runs, and
// no call it breaks is restarted. 0, or the negated errno.
long set_handler(int signal_number, std::uintptr_t handler);
long set_handler(int signal_number, void (*handler)(int));
// Unblocks `signal_number`. Safe in a handler.
void unblock_signal(int signal_number);
// Sends `signal_number` to this program's own thread.
void raise_signal(int signal_number);
void suspend();
void take_terminal();
void take_signals();

// terminal.cpp: the terminal's modes.
// A terminal's settings into `settings`, or the negated errno (-ENOTTY for
// a descriptor that is no terminal).
long terminal_settings(int descriptor, terminal::settings& settings);
bool is_terminal(int descriptor);
// The settings set now, or with what was typed dropped; again where a
// signal broke the call.
long set_terminal_settings(int descriptor, const terminal::settings& settings,
                           bool dropping_input = false);
bool in_foreground();
void prepare_game_settings();
// The game's settings, if they need no change or this program is in the
// terminal's foreground process group; false and nothing changed otherwise.
// A terminal that refuses is a failure.
bool set_game_settings();
// The player's settings again, if this program changed them and is in the
// terminal's foreground process group; 0, or the negated errno of the
// failure. Safe in a signal handler.
long restore_terminal();

// keep_open.cpp: the window kept open after the game, for --keep-open.
void keep_window_open();
// The game as a child where the console does not convert, then the window
// kept open; without --keep-open, the game in this program's place.
[[noreturn]] void run_game_then_keep_open();

// ending.cpp: the game's end. How long a game told to end by a signal may
// take before it is killed.
constexpr int ending_grace_ms = 2000;
// How often the watch looks again where no signal will tell it: for the
// terminal's foreground, continued in the background where no stop comes,
// and for the game's end where its SIGCHLD cannot come.
constexpr long long look_again_ms = 100;
long long now_ms();
void tell_game_to_end(int signal_number);
void reap_game(int options);
void watch_game();
[[noreturn]] void end_as_the_game_did();

} // namespace utf8_console
