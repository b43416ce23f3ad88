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

static_assert(ours::utf8_input == IUTF8);
static_assert(ours::key_signals == ISIG);
static_assert(ours::line_editing == ICANON);
static_assert(ours::echo == ECHO);
static_assert(ours::extended_keys == IEXTEN);

static_assert(ours::read_time == VTIME);
static_assert(ours::least_read == VMIN);

static_assert(ours::get_settings == TCGETS);
static_assert(ours::set_settings == TCSETS);
static_assert(ours::set_settings_dropping_input == TCSETSF);
static_assert(ours::get_foreground_group == TIOCGPGRP);
