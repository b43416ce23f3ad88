// What the console program needs of its OS beyond POSIX: the few calls that
// each OS provides in its own way. Each is defined in the OS's own file
// (linux.cpp); a new OS writes these and nothing else.
#pragma once

#include <cstddef>
#include <termios.h>

namespace utf8_console {

// Writes the full path of this program's own file, with its terminating NUL,
// to `path` (`size` bytes); false when it cannot be known.
bool own_file(char* path, std::size_t size);

// A pipe whose two ends are non-blocking and closed on exec; false, with
// errno, on failure.
bool signal_pipe(int ends[2]);

// Opens a pseudo-terminal's master side, closed on exec and non-blocking, that
// does not become the controlling terminal, and writes its other side's file name to `name`;
// the master's descriptor, or -1 with errno.
int open_pseudo_terminal(char* name, std::size_t size);

// The input flag that makes a terminal's line editing erase whole UTF-8
// characters, or 0 on an OS without one.
extern const tcflag_t utf8_input_flag;

} // namespace utf8_console
