// What the console program takes from its OS beyond the kernel's calls: the
// few things that each OS provides in its own way, and the program's start.
// Each is defined in the OS's own file (linux.cpp); a new OS writes these.
#pragma once

#include <cstddef>

namespace utf8_console {

// Writes the full path of this program's own file, with its terminating NUL,
// to `path` (`size` bytes); 0, or the negated errno when it cannot be known.
long own_file(char* path, std::size_t size);

// A pipe whose two ends are non-blocking and closed on exec; 0, or the
// negated errno.
long signal_pipe(int ends[2]);

// The console's main routine, which the OS's start calls with the arguments
// and the environment; it never returns.
[[noreturn]] void run(int argc, char** argv, char** environment);

} // namespace utf8_console
