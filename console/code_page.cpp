/*
 * Converts console bytes both ways: output by one table lookup a byte, with no state kept, and
 * typed units by a state machine that holds a partial character in its members between calls. One
 * decoder must therefore see a single input stream in order. After the last convert comes finish,
 * without which a sequence cut off by the end of input would leave no byte.
 */
#include "console/code_page.hpp"

#include <cstring>

namespace console::code_page {

std::size_t to_utf8(const std::uint8_t* bytes, std::size_t length, std::uint8_t* out) {
    std::uint8_t* at = out;
    for (std::size_t i = 0; i < length; ++i) {
        const utf8_character& character = utf8_of[bytes[i]];
        // All four bytes are stored whatever the length, and the next store covers the surplus:
        // 0x80 stores D0 90 00 02, then moves on by 2.
        std::memcpy(at, &character, sizeof character);
        at += character.length;
    }
    return static_cast<std::size_t>(at - out);
}

namespace {

std::uint8_t byte_or_unknown(char32_t character) {
    const int byte = byte_of(character);
    return byte < 0 ? unknown_byte : static_cast<std::uint8_t>(byte);
}

} // namespace

std::size_t utf8_decoder::convert(const std::uint8_t* units, std::size_t length,
                                  std::uint8_t* out) {
    std::uint8_t* at = out;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t unit = units[i];
        if (missing_ > 0) {
            if ((unit & 0xC0) == 0x80) {
                character_ = character_ << 6 | (unit & 0x3Fu);
                if (--missing_ == 0) {
                    // Checked once complete, since the lead ranges alone let bad forms through: E0
                    // 80 80 gives 0, below 0x800, and F4 90 80 80 gives 0x110000. D0 90 gives 0x10
                    // << 6 | 0x10 = 0x410, so byte 0x80.
                    const bool well_formed = character_ >= smallest_ &&
                                             (character_ < 0xD800 || character_ > 0xDFFF) &&
                                             character_ <= 0x10FFFF;
                    *at++ = well_formed ? byte_or_unknown(character_) : unknown_byte;
                }
                continue;
            }
            // The sequence ends before its character does; the unit that
            // cut it starts afresh.
            missing_ = 0;
            *at++ = unknown_byte;
        }
        // A lead writes nothing until its sequence ends; C0, C1, F5 to FF and stray continuation
        // units fall to the last branch.
        if (unit < 0x80) {
            *at++ = unit;
        } else if (unit >= 0xC2 && unit <= 0xDF) {
            character_ = unit & 0x1Fu;
            missing_ = 1;
            smallest_ = 0x80;
        } else if (unit >= 0xE0 && unit <= 0xEF) {
            character_ = unit & 0x0Fu;
            missing_ = 2;
            smallest_ = 0x800;
        } else if (unit >= 0xF0 && unit <= 0xF4) {
            character_ = unit & 0x07u;
            missing_ = 3;
            smallest_ = 0x10000;
        } else {
            *at++ = unknown_byte;
        }
    }
    return static_cast<std::size_t>(at - out);
}

std::size_t utf8_decoder::finish(std::uint8_t* out) {
    if (missing_ == 0) {
        return 0;
    }
    // Clearing the count is enough, as the next lead sets the other two members anew.
    missing_ = 0;
    *out = unknown_byte;
    return 1;
}

} // namespace console::code_page
