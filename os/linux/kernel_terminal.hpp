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

// Input flags: those a raw terminal clears (IGNBRK, BRKINT, PARMRK, ISTRIP,
// INLCR, IGNCR, ICRNL, IXON), and the line editing's UTF-8 (IUTF8).
constexpr std::uint32_t ignore_break = 0x1;
constexpr std::uint32_t break_interrupts = 0x2;
constexpr std::uint32_t mark_parity_errors = 0x8;
constexpr std::uint32_t strip_eighth_bit = 0x20;
constexpr std::uint32_t newline_to_return = 0x40;
constexpr std::uint32_t ignore_return = 0x80;
constexpr std::uint32_t return_to_newline = 0x100;
constexpr std::uint32_t output_flow_control = 0x400;
constexpr std::uint32_t utf8_input = 0x4000;

// Output: processed at all (OPOST).
constexpr std::uint32_t process_output = 0x1;

// Control: the character size (CSIZE) and its eight bits (CS8), parity
// (PARENB).
constexpr std::uint32_t character_size = 0x30;
constexpr std::uint32_t eight_bits = 0x30;
constexpr std::uint32_t parity = 0x100;

// Local: the job keys' signals (ISIG), line editing (ICANON), echo (ECHO,
// and ECHONL of a newline alone), no flush at a job key (NOFLSH), the
// extended keys (IEXTEN).
constexpr std::uint32_t key_signals = 0x1;
constexpr std::uint32_t line_editing = 0x2;
constexpr std::uint32_t echo = 0x8;
constexpr std::uint32_t echo_newline = 0x40;
constexpr std::uint32_t no_flush = 0x80;
constexpr std::uint32_t extended_keys = 0x8000;

// The keys' indices: end of input (VEOF), the two more ends of a line (VEOL,
// VEOL2), suspend (VSUSP), the next key taken literally (VLNEXT); and a raw
// read's least bytes (VMIN) and time (VTIME).
constexpr unsigned end_of_input_key = 4;
constexpr unsigned read_time = 5;
constexpr unsigned least_read = 6;
constexpr unsigned suspend_key = 10;
constexpr unsigned end_of_line_key = 11;
constexpr unsigned literal_next_key = 15;
constexpr unsigned end_of_line_key_2 = 16;

// The value of a key that is switched off (_POSIX_VDISABLE).
constexpr std::uint8_t no_key = 0;

// The window's size (winsize).
struct window_size {
    std::uint16_t rows;
    std::uint16_t columns;
    std::uint16_t width;
    std::uint16_t height;
};

// The requests: the settings read (TCGETS), set now (TCSETS), set with the
// input dropped (TCSETSF); the input dropped (TCFLSH with TCIFLUSH); made
// the controlling terminal (TIOCSCTTY); the foreground process group
// (TIOCGPGRP); the window's size read and set (TIOCGWINSZ, TIOCSWINSZ); a
// pseudo-terminal's number (TIOCGPTN) and its lock (TIOCSPTLCK).
constexpr unsigned long get_settings = 0x5401;
constexpr unsigned long set_settings = 0x5402;
constexpr unsigned long set_settings_dropping_input = 0x5404;
constexpr unsigned long flush = 0x540B;
constexpr long flush_input = 0;
constexpr unsigned long make_controlling = 0x540E;
constexpr unsigned long get_foreground_group = 0x540F;
constexpr unsigned long get_window_size = 0x5413;
constexpr unsigned long set_window_size = 0x5414;
constexpr unsigned long get_pseudo_terminal_number = 0x80045430;
constexpr unsigned long set_pseudo_terminal_lock = 0x40045431;

} // namespace platform::kernel_terminal
