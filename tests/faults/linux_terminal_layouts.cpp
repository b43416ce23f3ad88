// The kernel's terminal settings, flags, keys and requests as the
// processor's Linux pair has them (linux_terminal.hpp: the processor's own,
// else os/linux/generic/'s), held at compile time, by size, offset and value,
// against the kernel's own headers for the same processor (linux-libc-dev): a
// wrong layout or value fails the build of that processor's tree.
#include "linux_terminal.hpp"

#include <asm/termios.h>
#include <cstddef>

namespace {

namespace ours = platform::linux_terminal;

using kernel_settings = struct termios;

} // namespace

static_assert(sizeof(ours::settings) == sizeof(kernel_settings));
static_assert(offsetof(ours::settings, input) == offsetof(kernel_settings, c_iflag));
static_assert(offsetof(ours::settings, output) == offsetof(kernel_settings, c_oflag));
static_assert(offsetof(ours::settings, control) == offsetof(kernel_settings, c_cflag));
static_assert(offsetof(ours::settings, local) == offsetof(kernel_settings, c_lflag));
static_assert(offsetof(ours::settings, line) == offsetof(kernel_settings, c_line));
static_assert(offsetof(ours::settings, keys) == offsetof(kernel_settings, c_cc));
static_assert(ours::key_count == NCCS);

static_assert(ours::ignore_break == IGNBRK);
static_assert(ours::break_interrupts == BRKINT);
static_assert(ours::mark_parity_errors == PARMRK);
static_assert(ours::strip_eighth_bit == ISTRIP);
static_assert(ours::newline_to_return == INLCR);
static_assert(ours::ignore_return == IGNCR);
static_assert(ours::return_to_newline == ICRNL);
static_assert(ours::output_flow_control == IXON);
static_assert(ours::utf8_input == IUTF8);
static_assert(ours::process_output == OPOST);
static_assert(ours::character_size == CSIZE);
static_assert(ours::eight_bits == CS8);
static_assert(ours::parity == PARENB);
static_assert(ours::key_signals == ISIG);
static_assert(ours::line_editing == ICANON);
static_assert(ours::echo == ECHO);
static_assert(ours::echo_newline == ECHONL);
static_assert(ours::no_flush == NOFLSH);
static_assert(ours::extended_keys == IEXTEN);

static_assert(ours::end_of_input_key == VEOF);
static_assert(ours::read_time == VTIME);
static_assert(ours::least_read == VMIN);
static_assert(ours::suspend_key == VSUSP);
static_assert(ours::end_of_line_key == VEOL);
static_assert(ours::literal_next_key == VLNEXT);
static_assert(ours::end_of_line_key_2 == VEOL2);

static_assert(sizeof(ours::window_size) == sizeof(winsize));
static_assert(offsetof(ours::window_size, rows) == offsetof(winsize, ws_row));
static_assert(offsetof(ours::window_size, columns) == offsetof(winsize, ws_col));

static_assert(ours::get_settings == TCGETS);
static_assert(ours::set_settings == TCSETS);
static_assert(ours::set_settings_dropping_input == TCSETSF);
static_assert(ours::flush == TCFLSH);
static_assert(ours::flush_input == TCIFLUSH);
static_assert(ours::make_controlling == TIOCSCTTY);
static_assert(ours::get_foreground_group == TIOCGPGRP);
static_assert(ours::get_window_size == TIOCGWINSZ);
static_assert(ours::set_window_size == TIOCSWINSZ);
static_assert(ours::get_pseudo_terminal_number == TIOCGPTN);
static_assert(ours::set_pseudo_terminal_lock == TIOCSPTLCK);
