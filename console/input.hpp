// Console input: the answer number at a numbered prompt, and the pause line.
#pragma once

#include "text_stream.hpp"

#include <cstdint>

namespace console {

// The game's input operations on std_input, each ending with check_io.
std::uint8_t read_choice();
void skip_line();

// Set when read_choice found no token, or skip_line no byte of a line, because
// input had ended or the end-of-input marker (byte 26) stood in front. From
// then on the game has nothing more to read.
extern bool input_exhausted;

// The layers below, on any input stream.
std::uint32_t read_unsigned(text_stream& stream, bool& token_found);
bool parse_unsigned(const std::uint8_t* token, std::uint8_t length, std::uint32_t& value);
void fill_input(text_stream& stream);
void map_os_error(std::uint32_t os_code);

// Throws away the rest of the current line, its line end included. False when
// input had ended (or byte 26 stood in front) before any byte was consumed.
bool discard_line(text_stream& stream);

} // namespace console
