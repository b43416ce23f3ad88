// Linux on 64-bit POWER: the kernel's terminal settings, flags, keys and
// requests, its own in almost every value: the keys come after the flags,
// the line discipline after them and the two speeds last, and the requests
// carry the settings' size. The names and their meanings are those of
// os/linux/kernel_terminal.hpp, which gives what is the same.
#pragma once

#include "os/linux/kernel_terminal.hpp"

#include <cstdint>

namespace platform::linux_terminal {

using namespace kernel_terminal;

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

constexpr std::uint32_t output_flow_control = 0x200;
constexpr std::uint32_t character_size = 0x300;
constexpr std::uint32_t eight_bits = 0x300;
constexpr std::uint32_t parity = 0x1000;
constexpr std::uint32_t key_signals = 0x80;
constexpr std::uint32_t line_editing = 0x100;
constexpr std::uint32_t echo_newline = 0x10;
constexpr std::uint32_t no_flush = 0x80000000;
constexpr std::uint32_t extended_keys = 0x400;

constexpr unsigned least_read = 5;
constexpr unsigned end_of_line_key = 6;
constexpr unsigned read_time = 7;
constexpr unsigned end_of_line_key_2 = 8;
constexpr unsigned suspend_key = 12;

constexpr unsigned long get_settings = 0x402C7413;
constexpr unsigned long set_settings = 0x802C7414;
constexpr unsigned long set_settings_dropping_input = 0x802C7416;
constexpr unsigned long flush = 0x2000741F;
constexpr unsigned long get_foreground_group = 0x40047477;
constexpr unsigned long get_window_size = 0x40087468;
constexpr unsigned long set_window_size = 0x80087467;
constexpr unsigned long get_pseudo_terminal_number = 0x40045430;
constexpr unsigned long set_pseudo_terminal_lock = 0x80045431;

} // namespace platform::linux_terminal
