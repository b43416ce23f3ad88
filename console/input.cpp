#include "input.hpp"

#include "build_goal.hpp"
#if TYRYMBUM_UTF8_TERMINALS
#include "utf8_terminal.hpp"
#endif

namespace console {

namespace {

constexpr std::uint8_t end_of_input_marker = 26;
constexpr std::uint8_t line_feed = 10;
constexpr std::uint8_t carriage_return = 13;
constexpr std::uint8_t token_limit = 255;

bool buffer_empty(const text_stream& stream) {
    return stream.position >= stream.count;
}

// End of input is only ever "the buffer is still empty after a refill"; the
// marker, in contrast, stays where it is for good, since nothing consumes it.
bool at_stop(const text_stream& stream) {
    return buffer_empty(stream) || stream.buffer[stream.position] == end_of_input_marker;
}

bool is_blank(std::uint8_t byte) {
    return byte <= 32 && byte != end_of_input_marker;
}

// Consumes the byte at the position; an emptied buffer is refilled at once,
// before anything looks at the next byte.
void take_byte(text_stream& stream) {
    ++stream.position;
    if (buffer_empty(stream)) {
        fill_input(stream);
    }
}

bool begin_read(text_stream& stream) {
    if (io_result != 0) {
        return false;
    }
    if (stream.mode != stream_mode::input) {
        io_result = stream.mode == stream_mode::closed ? io_stream_closed : io_input_from_output;
        return false;
    }
    if (buffer_empty(stream)) {
        fill_input(stream);
    }
    return true;
}

// Skips blanks and line ends over as many reads as it takes. False when input
// ends, or the marker stands, before a token byte.
bool skip_blanks(text_stream& stream) {
    while (!at_stop(stream)) {
        if (!is_blank(stream.buffer[stream.position])) {
            return true;
        }
        take_byte(stream);
    }
    return false;
}

// Collects up to 255 token bytes; whatever stops the token stays unread.
std::uint8_t read_token(text_stream& stream, std::uint8_t (&token)[token_limit]) {
    std::uint8_t length = 0;
    do {
        token[length++] = stream.buffer[stream.position];
        take_byte(stream);
    } while (length < token_limit && !buffer_empty(stream) && stream.buffer[stream.position] > 32);
    return length;
}

std::uint32_t digit_value(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') {
        return byte - '0';
    }
    if (byte >= 'A' && byte <= 'F') {
        return byte - 'A' + 10;
    }
    if (byte >= 'a' && byte <= 'f') {
        return byte - 'a' + 10;
    }
    return 255;
}

} // namespace

void map_os_error(std::uint32_t os_code) {
    using namespace platform;
    // io_result holds 16 bits: a code beyond them would lose its high bits and
    // could read as no error at all, so it stands as a general failure.
    if (os_code > 0xFFFF) {
        os_code = error_gen_failure;
    }
    if (os_code >= error_write_protect && os_code <= error_gen_failure) {
        io_result = static_cast<std::uint16_t>(os_code + 131);
        return;
    }
    switch (os_code) {
    case error_sharing_violation:
    case error_dir_not_empty:
    case error_already_exists:
        io_result = error_access_denied;
        return;
    case error_disk_full:
        io_result = io_write_failed;
        return;
    case error_filename_exced_range:
        io_result = error_path_not_found;
        return;
    default:
        io_result = static_cast<std::uint16_t>(os_code);
        return;
    }
}

#if TYRYMBUM_UTF8_TERMINALS
namespace {

// A UTF-8 terminal's refill: its units read as any handle's bytes are, then
// converted in the buffer; a read whose units give no byte yet is followed
// by the next, and the end of input stays the end.
[[gnu::noinline]] void fill_from_utf8_terminal(text_stream& stream) {
    std::uint32_t count = take_carried_byte(stream.buffer);
    stream.utf8_terminal = 0;
    while (count == 0) {
        fill_input(stream);
        if (stream.count == 0 && !stream.ended) {
            break; // a failed read, its error pending
        }
        count = typed_to_code_page(stream.buffer, stream.count);
        if (stream.count == 0) {
            break;
        }
    }
    stream.utf8_terminal = 1;
    stream.count = static_cast<std::uint16_t>(count);
}

} // namespace
#endif

// Once a read has delivered nothing, the input has ended for good: no later
// operation reads again, so a terminal's end of input is typed once.
void fill_input(text_stream& stream) {
    stream.count = 0;
    stream.position = 0;
    if (stream.ended) {
        return;
    }
#if TYRYMBUM_UTF8_TERMINALS
    if (stream.utf8_terminal != 0) [[unlikely]] {
        fill_from_utf8_terminal(stream);
        return;
    }
#endif
    std::uint32_t count = 0;
    const bool ok = platform::read_file(stream.handle, stream.buffer, stream_buffer_size, count);
    if (ok) {
        stream.count = static_cast<std::uint16_t>(count);
        stream.ended = count == 0;
        return;
    }
    // A writer that has gone is merely the end of input.
    const std::uint32_t os_code = platform::get_last_error();
    if (os_code == platform::error_broken_pipe) {
        stream.ended = true;
    } else {
        map_os_error(os_code);
    }
}

bool parse_unsigned(const std::uint8_t* token, std::uint8_t length, std::uint32_t& value) {
    std::uint8_t at = 0;
    value = 0;
    if (at < length && token[at] == '+') {
        ++at;
    } else if (at < length && token[at] == '-') {
        return false;
    }
    std::uint32_t base = 10;
    if (at < length) {
        switch (token[at]) {
        case '$':
            base = 16;
            ++at;
            break;
        case '%':
            base = 2;
            ++at;
            break;
        case '&':
            base = 8;
            ++at;
            break;
        case 'x':
        case 'X':
            base = 16;
            ++at;
            break;
        case '0':
            if (at + 1 < length && (token[at + 1] == 'x' || token[at + 1] == 'X')) {
                base = 16;
                at += 2;
            }
            break;
        default:
            break;
        }
    }
    if (at == length) {
        return false;
    }
    for (; at < length; ++at) {
        const std::uint32_t digit = digit_value(token[at]);
        if (digit >= base) {
            return false;
        }
        // Below 2^28 no digit of any base here can carry the value past 32
        // bits: the division that tests for it is needed only above.
        if (value > 0x0FFFFFFFu && (0xFFFFFFFFu - digit) / base < value) {
            return false;
        }
        value = value * base + digit;
    }
    return true;
}

std::uint32_t read_unsigned(text_stream& stream, bool& token_found) {
    token_found = false;
    if (!begin_read(stream) || !skip_blanks(stream)) {
        return 0;
    }
    token_found = true;
    std::uint8_t token[token_limit];
    const std::uint8_t length = read_token(stream, token);
    std::uint32_t value = 0;
    if (!parse_unsigned(token, length, value)) {
        io_result = io_not_a_number;
        return 0;
    }
    return value;
}

bool discard_line(text_stream& stream) {
    if (!begin_read(stream)) {
        return true;
    }
    if (at_stop(stream)) {
        return false;
    }
    for (;;) {
        const std::uint8_t byte = stream.buffer[stream.position++];
        if (byte == line_feed) {
            return true;
        }
        if (buffer_empty(stream)) {
            fill_input(stream);
            if (buffer_empty(stream)) {
                return true;
            }
        }
        if (stream.buffer[stream.position] == end_of_input_marker) {
            return true;
        }
        if (byte == carriage_return) {
            // A lone CR ends the line too; the byte behind it begins the next.
            if (stream.buffer[stream.position] == line_feed) {
                ++stream.position;
            }
            return true;
        }
    }
}

namespace {

// Whether the stream may be read at all, with nothing pending.
bool ready_to_read(const text_stream& stream) {
    return io_result == 0 && stream.mode == stream_mode::input;
}

} // namespace

bool take_digit_line(text_stream& stream, std::uint8_t& digit) {
    if (!common_cases_first || !ready_to_read(stream)) {
        return false;
    }
    const std::uint16_t at = stream.position;
    if (at + 1 >= stream.count) {
        return false;
    }
    const std::uint32_t value = stream.buffer[at] - std::uint32_t{'0'};
    if (value > 9 || stream.buffer[at + 1] != line_feed) {
        return false;
    }
    stream.position = static_cast<std::uint16_t>(at + 2);
    digit = static_cast<std::uint8_t>(value);
    return true;
}

bool take_plain_line(text_stream& stream) {
    if (!common_cases_first || !ready_to_read(stream)) {
        return false;
    }
    for (std::uint16_t at = stream.position; at < stream.count; ++at) {
        const std::uint8_t byte = stream.buffer[at];
        if (byte == line_feed) {
            stream.position = static_cast<std::uint16_t>(at + 1);
            return true;
        }
        if (byte == carriage_return || byte == end_of_input_marker) {
            return false;
        }
    }
    return false;
}

} // namespace console
