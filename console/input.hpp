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

} // namespace console
