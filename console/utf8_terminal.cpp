#include "utf8_terminal.hpp"

#include <cstring>

namespace console {

namespace {

// What one write converts: a stream's buffer, 256 bytes.
constexpr std::uint32_t bytes_per_write = 256;

// The standard input's characters typed so far, and a byte that its last
// conversion gave beyond the buffer, if any (all zero at the start, so that
// the program has no initialised data).
code_page::utf8_decoder typed;
bool carrying;
std::uint8_t carried;

} // namespace

bool write_as_utf8(platform::handle target, const std::uint8_t* bytes, std::uint32_t count,
                   std::uint32_t& written) {
    written = 0;
    while (written < count) {
        const std::uint32_t part =
            count - written < bytes_per_write ? count - written : bytes_per_write;
        std::uint8_t units[3 * bytes_per_write + 1];
        const auto length =
            static_cast<std::uint32_t>(code_page::to_utf8(bytes + written, part, units));
        std::uint32_t units_written = 0;
        const bool ok = platform::write_file(target, units, length, units_written);
        if (ok && units_written == length) [[likely]] {
            written += part;
            continue;
        }
        // Only the characters that went out whole count as written.
        const std::uint32_t part_end = written + part;
        for (std::uint32_t out = 0; written < part_end;) {
            out += code_page::utf8_of[bytes[written]].length;
            if (out > units_written) {
                break;
            }
            ++written;
        }
        return ok;
    }
    return true;
}

std::uint32_t typed_to_code_page(std::uint8_t* buffer, std::uint32_t units) {
    if (units == 0) {
        return static_cast<std::uint32_t>(typed.finish(buffer));
    }
    std::uint8_t bytes[stream_buffer_size + 1];
    const auto count = static_cast<std::uint32_t>(typed.convert(buffer, units, bytes));
    if (count > stream_buffer_size) {
        carrying = true;
        carried = bytes[stream_buffer_size];
    }
    const std::uint32_t kept = count > stream_buffer_size ? stream_buffer_size : count;
    std::memcpy(buffer, bytes, kept);
    return kept;
}

std::uint32_t take_carried_byte(std::uint8_t* buffer) {
    if (!carrying) {
        return 0;
    }
    buffer[0] = carried;
    carrying = false;
    return 1;
}

void reset_typed_input() {
    typed = code_page::utf8_decoder{};
    carrying = false;
}

} // namespace console
