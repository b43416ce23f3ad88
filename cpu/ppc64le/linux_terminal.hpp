// Linux on 64-bit POWER: the kernel's terminal settings, flags, keys and
// requests, its own in most values: the keys come after the flags, the line
// discipline after them and the two speeds last, and each request carries
// the size of the record it reads or sets. The names and their meanings are
// those of os/linux/kernel_terminal.hpp, which gives what is the same (echo
// and the UTF-8 input flag).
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

constexpr std::uint32_t key_signals = 0x80;
constexpr std::uint32_t line_editing = 0x100;
constexpr std::uint32_t extended_keys = 0x400;

constexpr unsigned least_read = 5;
constexpr unsigned read_time = 7;

constexpr unsigned long get_settings = 0x402C7413;
constexpr unsigned long set_settings = 0x802C7414;
constexpr unsigned long set_settings_dropping_input = 0x802C7416;
constexpr unsigned long get_foreground_group = 0x40047477;

} // namespace platform::linux_terminal
