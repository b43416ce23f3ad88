// Console input on any input stream: unsigned numbers and whole lines, read
// through the stream's buffer. A failure is left in io_result.
#pragma once

#include "text_stream.hpp"

#include <cstdint>

namespace console {

std::uint32_t read_unsigned(text_stream& stream, bool& token_found);
bool parse_unsigned(const std::uint8_t* token, std::uint8_t length, std::uint32_t& value);
void fill_input(text_stream& stream);
void map_os_error(std::uint32_t os_code);

// Throws away the rest of the current line, its line end included. False when
// input had ended (or byte 26 stood in front) before any byte was consumed.
bool discard_line(text_stream& stream);

// Shortcuts for the common cases, where the build takes them
// (common_cases_first): each reads the buffer as the general operations
// above would, makes no OS call and cannot fail; false, with nothing read,
// where it does not apply.
// A line of one decimal digit, its line feed in the buffer: read_unsigned
// then discard_line give the digit.
bool take_digit_line(text_stream& stream, std::uint8_t& digit);
// A line whose line feed lies in the buffer with no CR and no byte 26 before
// it: discard_line throws it away.
bool take_plain_line(text_stream& stream);

} // namespace console
