// Linux on 64-bit POWER: the kernel's terminal settings, flags, keys and
// requests, its own in almost every value (the keys after the flags, the
// line discipline after them and the two speeds last; the requests carry the
// settings' size). The names and their meanings are those of
// os/linux/generic/linux_terminal.hpp.
#pragma once

#include <cstdint>

namespace platform::linux_terminal {

// The termios of the requests below: the four flag words, the line
// discipline and the keys (c_cc), by the indices further down.
constexpr unsigned key_count = 19;

struct settings {
    std::uint32_t input;
    std::uint32_t output;
    std::uint32_t control;
    std::uint32_t local;
    std::uint8_t keys[key_count];
    std::uint8_t line;
    std::uint32_t input_speed;
    std::uint32_t output_speed;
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
constexpr std::uint32_t output_flow_control = 0x200;
constexpr std::uint32_t utf8_input = 0x4000;

// Output: processed at all (OPOST).
constexpr std::uint32_t process_output = 0x1;

// Control: the character size (CSIZE) and its eight bits (CS8), parity
// (PARENB).
constexpr std::uint32_t character_size = 0x300;
constexpr std::uint32_t eight_bits = 0x300;
constexpr std::uint32_t parity = 0x1000;

// Local: the job keys' signals (ISIG), line editing (ICANON), echo (ECHO,
// and ECHONL of a newline alone), no flush at a job key (NOFLSH), the
// extended keys (IEXTEN).
constexpr std::uint32_t key_signals = 0x80;
constexpr std::uint32_t line_editing = 0x100;
constexpr std::uint32_t echo = 0x8;
constexpr std::uint32_t echo_newline = 0x10;
constexpr std::uint32_t no_flush = 0x80000000;
constexpr std::uint32_t extended_keys = 0x400;

// The keys' indices: end of input (VEOF), the two more ends of a line (VEOL,
// VEOL2), suspend (VSUSP), the next key taken literally (VLNEXT); and a raw
// read's least bytes (VMIN) and time (VTIME).
constexpr unsigned end_of_input_key = 4;
constexpr unsigned least_read = 5;
constexpr unsigned end_of_line_key = 6;
constexpr unsigned read_time = 7;
constexpr unsigned end_of_line_key_2 = 8;
constexpr unsigned suspend_key = 12;
constexpr unsigned literal_next_key = 15;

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
constexpr unsigned long get_settings = 0x402C7413;
constexpr unsigned long set_settings = 0x802C7414;
constexpr unsigned long set_settings_dropping_input = 0x802C7416;
constexpr unsigned long flush = 0x2000741F;
constexpr long flush_input = 0;
constexpr unsigned long make_controlling = 0x540E;
constexpr unsigned long get_foreground_group = 0x40047477;
constexpr unsigned long get_window_size = 0x40087468;
constexpr unsigned long set_window_size = 0x80087467;
constexpr unsigned long get_pseudo_terminal_number = 0x40045430;
constexpr unsigned long set_pseudo_terminal_lock = 0x80045431;

} // namespace platform::linux_terminal
