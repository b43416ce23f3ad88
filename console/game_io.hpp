// The game's console operations: each is a stream operation on a standard
// stream followed by check_io, so a failure is raised where the game called.
#pragma once

#include "message_text.hpp"
#include "output.hpp"
#include "text_stream.hpp"

#include <cstdint>

namespace console {

// Sets up the runtime before the game's first action: installs the fault
// handler, binds the standard streams, and clears the error record,
// io_result and input_exhausted.
void init_runtime();

// Output on std_output: a text and its line end, or a line end alone.
//
// write_line's usual case, a story line whose line end is stored after it on
// a stream with nothing pending, is one write made where the game calls
// write_line. Everything else is finish_write_line's, a routine of its own
// (so that a report names it): any other text or stream state, and a line
// the OS did not take whole.
void finish_write_line(message_text text);
inline void write_line(message_text text) {
    if (!write_stored_line(std_output, text)) [[unlikely]] {
        finish_write_line(text);
    }
}
void write_empty_line();

// Input on std_input: the answer number at a numbered prompt, and the pause
// line.
std::uint8_t read_choice();
void skip_line();

// Set when read_choice found no token, or skip_line no byte of a line, because
// input had ended or the end-of-input marker (byte 26) stood in front. From
// then on the game has nothing more to read.
extern bool input_exhausted;

} // namespace console
