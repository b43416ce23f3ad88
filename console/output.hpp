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

// A text whose line end follows it in memory, on a line-flushed stream with
// nothing pending: the text and its line end go out in one write straight
// from where the text is stored, as write_text and end_line would write them.
// True when the line went out. False for any other text or stream state, with
// nothing done, and when the OS did not take the line, with the failure left
// in io_result.
bool write_stored_line(text_stream& stream, message_text text);
// The same on a UTF-8 terminal: each byte converted on its way out, from
// where the text is stored (Linux builds).
bool write_stored_line_as_utf8(text_stream& stream, message_text text);

// Run once at process end: std_output, then std_error.
void flush_standard_streams();

} // namespace console
