#include "output.hpp"

#include "build_goal.hpp"
#if TYRYMBUM_UTF8_TERMINALS
#include "utf8_terminal.hpp"
#endif

#include <bit>
#include <cstddef>
#include <cstring>

namespace console {

namespace {

// The code pages under which a console reports fewer bytes written than it
// took: UTF-16 LE/BE, UTF-32 LE/BE, UTF-7, UTF-8.
bool is_unicode_code_page(std::uint32_t code_page) {
    switch (code_page) {
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65000:
    case 65001:
        return true;
    default:
        return false;
    }
}

// What follows a write that did not take every byte: a console under a
// Unicode code page reports fewer bytes than it took, and that write counts
// as whole; any other short or failed write leaves the stream's pending
// error. Out of line, so that a line's write stays small; it needs no count,
// so that the write keeps none aside for it.
[[gnu::noinline, gnu::cold]] void settle_short_write(const text_stream& stream, bool handed) {
    if (handed && platform::get_console_mode(stream.handle) &&
        is_unicode_code_page(platform::get_console_output_cp())) {
        return;
    }
    io_result = io_write_failed;
}

// Hands `count` bytes to the OS in one write (`write`: platform::write_file,
// or the same to a UTF-8 terminal). Bytes the OS did not take are dropped,
// and the stream's pending error records it. The OS never reports more bytes
// than it was given. True when the OS took every byte at once.
template <auto write = platform::write_file>
inline bool hand_over(const text_stream& stream, const std::uint8_t* bytes, std::uint32_t count) {
    std::uint32_t written = 0;
    const bool handed = write(stream.handle, bytes, count, written);
    if (handed && written == count) [[likely]] {
        return true;
    }
    settle_short_write(stream, handed);
    return false;
}

// Hands the buffered bytes to the OS in one write; the buffer is empty
// afterwards in every case.
void write_pending(text_stream& stream) {
    if (stream.pending == 0) {
        return;
    }
#if TYRYMBUM_UTF8_TERMINALS
    if (stream.utf8_terminal != 0) {
        hand_over<write_as_utf8>(stream, stream.buffer, stream.pending);
        stream.pending = 0;
        return;
    }
#endif
    hand_over(stream, stream.buffer, stream.pending);
    stream.pending = 0;
}

// A buffer that becomes exactly full stays so until the next line end or the
// next append that needs room. A failed hand-over does not stop the loop.
// The bytes never overlap the buffer (a line end lives beside it).
void append_bytes(text_stream& stream, const std::uint8_t* bytes, std::uint32_t count) {
    std::uint32_t room = stream_buffer_size - stream.pending;
    while (count > room) {
        std::memcpy(stream.buffer + stream.pending, bytes, room);
        stream.pending = stream_buffer_size;
        write_pending(stream);
        bytes += room;
        count -= room;
        room = stream_buffer_size - stream.pending;
    }
    std::memcpy(stream.buffer + stream.pending, bytes, count);
    stream.pending = static_cast<std::uint16_t>(stream.pending + count);
}

// The entry rule of every output operation.
bool begin_write(text_stream& stream) {
    if (io_result != 0) {
        return false;
    }
    switch (stream.mode) {
    case stream_mode::output:
        return true;
    case stream_mode::input:
        io_result = io_output_to_input;
        return false;
    case stream_mode::closed:
        io_result = io_stream_closed;
        return false;
    }
    return false;
}

} // namespace

void write_text(text_stream& stream, message_text text) {
    if (begin_write(stream)) {
        append_bytes(stream, text.bytes, text.length);
    }
}

void write_unsigned(text_stream& stream, std::uint32_t value) {
    if (!begin_write(stream)) {
        return;
    }
    std::uint8_t digits[10];
    std::uint8_t first = sizeof digits;
    do {
        digits[--first] = static_cast<std::uint8_t>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    append_bytes(stream, digits + first, sizeof digits - first);
}

void end_line(text_stream& stream) {
    if (!begin_write(stream)) {
        return;
    }
    append_bytes(stream, stream.line_end, stream.line_end_length);
    if (stream.flush_at_line_end) {
        write_pending(stream);
    }
}

void flush_stream(text_stream& stream) {
    if (begin_write(stream)) {
        write_pending(stream);
    }
}

namespace {

// The fields from mode to pending as one word, in the stream's own byte
// order: their values when a stored line may go out straight.
struct line_state {
    stream_mode mode;
    bool flush_at_line_end;
    std::uint8_t line_end[2];
    std::uint8_t line_end_length;
    std::uint8_t utf8_terminal;
    std::uint16_t pending;
};
static_assert(sizeof(line_state) == sizeof(std::uint64_t));
static_assert(offsetof(text_stream, flush_at_line_end) - offsetof(text_stream, mode) ==
              offsetof(line_state, flush_at_line_end));
static_assert(offsetof(text_stream, line_end) - offsetof(text_stream, mode) ==
              offsetof(line_state, line_end));
static_assert(offsetof(text_stream, line_end_length) - offsetof(text_stream, mode) ==
              offsetof(line_state, line_end_length));
static_assert(offsetof(text_stream, utf8_terminal) - offsetof(text_stream, mode) ==
              offsetof(line_state, utf8_terminal));
static_assert(offsetof(text_stream, pending) - offsetof(text_stream, mode) ==
              offsetof(line_state, pending));

// Output, line-flushed, CR LF (the line end a stored text has after it), a
// UTF-8 terminal or not, and nothing pending.
template <std::uint8_t utf8_terminal>
constexpr std::uint64_t straight_line_state = std::bit_cast<std::uint64_t>(line_state{
    stream_mode::output, true, {0x0D, 0x0A}, 2, utf8_terminal, 0});

template <std::uint8_t utf8_terminal>
bool takes_straight_line(const text_stream& stream) {
    std::uint64_t state;
    std::memcpy(&state, &stream.mode, sizeof state);
    return state == straight_line_state<utf8_terminal>;
}

// A stored line straight from where it is stored, through `write`.
template <std::uint8_t utf8_terminal, auto write>
bool write_straight(text_stream& stream, message_text text) {
    if (line_ends_stored && text.line_end_follows && io_result == 0 &&
        takes_straight_line<utf8_terminal>(stream)) [[likely]] {
        if (hand_over<write>(stream, text.bytes, text.length + 2u)) [[likely]] {
            return true;
        }
        return io_result == 0;
    }
    return false;
}

} // namespace

bool write_stored_line(text_stream& stream, message_text text) {
    return write_straight<0, platform::write_file>(stream, text);
}

#if TYRYMBUM_UTF8_TERMINALS
bool write_stored_line_as_utf8(text_stream& stream, message_text text) {
    return write_straight<1, write_as_utf8>(stream, text);
}
#endif

void flush_standard_streams() {
    if (std_output.mode == stream_mode::output) {
        flush_stream(std_output);
    }
    if (std_error.mode == stream_mode::output) {
        flush_stream(std_error);
    }
}

} // namespace console
