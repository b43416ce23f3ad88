#include "utf8_terminal.hpp"

namespace console {

namespace {

// What one write converts: a stream's buffer, 256 bytes.
constexpr std::uint32_t bytes_per_write = 256;

// The standard input's characters typed so far, and whether its end came
// after a character begun.
code_page::utf8_decoder typed;
bool typed_ended;

} // namespace

bool write_as_utf8(platform::handle target, const std::uint8_t* bytes, std::uint32_t count,
                   std::uint32_t& written) {
    written = 0;
    while (written < count) {
        const std::uint32_t part =
            count - written < bytes_per_write ? count - written : bytes_per_write;
        std::uint8_t units[3 * bytes_per_write];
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

bool read_as_code_page(platform::handle source, std::uint8_t* buffer, std::uint32_t size,
                       std::uint32_t& count) {
    count = 0;
    if (typed_ended) {
        return true;
    }
    // A unit fewer than the buffer: a character cut short by the first unit
    // gives a byte of its own.
    std::uint8_t units[bytes_per_write - 1];
    const std::uint32_t asked = size - 1 < sizeof units ? size - 1 : sizeof units;
    for (;;) {
        std::uint32_t got = 0;
        if (!platform::read_file(source, units, asked, got)) {
            return false;
        }
        if (got == 0) {
            count = static_cast<std::uint32_t>(typed.finish(buffer));
            typed_ended = count != 0;
            return true;
        }
        count = static_cast<std::uint32_t>(typed.convert(units, got, buffer));
        if (count != 0) {
            return true;
        }
    }
}

void reset_typed_input() {
    typed = code_page::utf8_decoder{};
    typed_ended = false;
}

} // namespace console
