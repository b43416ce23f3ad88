// The three console streams and the pending I/O error code. A stream owns its
// 256-byte buffer; nothing is allocated for it, per line or per read.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>

namespace console {

inline constexpr std::uint16_t stream_buffer_size = 256;

enum class stream_mode : std::uint8_t { closed, input, output };

struct text_stream {
    platform::handle handle;
    stream_mode mode;
    bool flush_at_line_end;
    std::uint8_t line_end[2];
    std::uint8_t line_end_length;
    // 1 when the handle is a UTF-8 terminal (platform::utf8_terminal): the
    // stream's bytes are converted on their way out and in. With it, the
    // fields from mode to pending fill one 8-byte word, which a line written
    // straight from the story compares whole, with this byte 0: a line to a
    // UTF-8 terminal goes through the buffer, which converts it.
    std::uint8_t utf8_terminal;
    // Output side: bytes collected and not yet handed to the OS, from buffer[0].
    std::uint16_t pending;
    // Input side: bytes delivered by the last OS read, and the next unread one.
    std::uint16_t count;
    std::uint16_t position;
    // Input side: an OS read has delivered nothing, and none is made again.
    bool ended;
    std::uint8_t buffer[stream_buffer_size];
};

extern text_stream std_input;
extern text_stream std_output;
extern text_stream std_error;

// The pending I/O error code; 0 means none. A console operation that fails
// leaves its code here and every operation does nothing while one is pending.
// Only check_io clears it.
extern std::uint16_t io_result;

enum io_code : std::uint16_t {
    io_write_failed = 101,
    io_stream_closed = 103,
    io_input_from_output = 104,
    io_output_to_input = 105,
    io_not_a_number = 106,
};

// Fetches the three standard handles (input, output, error) and binds the
// streams to them.
void bind_standard_streams();

} // namespace console
