// Console output: bytes go into a stream's buffer and reach the OS at every
// line end of a line-flushed stream, one write per line.
#pragma once

#include "message_text.hpp"
#include "text_stream.hpp"

#include <cstdint>

namespace console {

// Stream operations. None returns a value; a failure is left in io_result.
void write_text(text_stream& stream, message_text text);
void write_unsigned(text_stream& stream, std::uint32_t value);
void end_line(text_stream& stream);
void flush_stream(text_stream& stream);

// The game's output operations on std_output, each followed by check_io.
void write_line(message_text text);
void write_empty_line();

// Run once at process end: std_output, then std_error.
void flush_standard_streams();

} // namespace console
