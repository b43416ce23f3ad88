// The kernel's terminal settings (its termios), their flags and keys, and the
// terminal requests, as most processors' Linux lays them out (its generic
// definitions), each under the name that the UTF-8 console uses: the pieces
// of which a processor's linux_terminal.hpp is made.
// os/linux/generic/linux_terminal.hpp takes them all; a processor whose
// kernel differs has a linux_terminal.hpp of its own in its folder, found
// first on the include path, which takes these and declares in its place what
// differs (a name declared in platform::linux_terminal hides the one of the
// same name taken from here), as cpu/ppc64le/linux_terminal.hpp does.
// tests/faults/linux_terminal_layouts.cpp holds every one against the
// kernel's headers of the processor.
#pragma once

#include <cstdint>

namespace platform::kernel_terminal {

// The termios of the requests below: the four flag words, the line
// discipline and the keys (c_cc), by the indices further down.
constexpr unsigned key_count = 19;

struct settings {
    std::uint32_t input;
    std::uint32_t output;
    std::uint32_t control;
    std::uint32_t local;
    std::uint8_t line;
    std::uint8_t keys[key_count];
};

// Input: the line editing's UTF-8 (IUTF8).
constexpr std::uint32_t utf8_input = 0x4000;

// Local: the job keys' signals (ISIG), line editing (ICANON), echo (ECHO),
// the extended keys (IEXTEN).
constexpr std::uint32_t key_signals = 0x1;
constexpr std::uint32_t line_editing = 0x2;
constexpr std::uint32_t echo = 0x8;
constexpr std::uint32_t extended_keys = 0x8000;

// The keys' indices of a read without line editing: its time (VTIME) and
// least bytes (VMIN).
constexpr unsigned read_time = 5;
constexpr unsigned least_read = 6;

// The requests: the settings read (TCGETS), set now (TCSETS), set with the
// input dropped (TCSETSF); the foreground process group (TIOCGPGRP).
constexpr unsigned long get_settings = 0x5401;
constexpr unsigned long set_settings = 0x5402;
constexpr unsigned long set_settings_dropping_input = 0x5404;
constexpr unsigned long get_foreground_group = 0x540F;

} // namespace platform::kernel_terminal
