// Story texts are written in the source as UTF-8 and become code page 866
// bytes while the program is compiled: `cp866<u8"Тьма">` is a message_text
// whose bytes are already those the console shows as Cyrillic. A character
// that code page 866 cannot hold, malformed UTF-8, or a text over 255 bytes
// stops the build.
#pragma once

#include "console/code_page.hpp"
#include "console/message_text.hpp"

#include <cstddef>
#include <cstdint>

namespace game {

namespace cp866_detail {

// The code page's characters are the console's table.
using console::code_page::upper_half;

// Not constexpr on purpose: reaching one of these while a text is encoded
// makes the compiler reject the text and name the reason.
void text_has_a_character_without_a_cp866_byte();
void text_is_not_well_formed_utf8();

template <std::size_t N>
struct utf8_text {
    char8_t units[N];

    consteval utf8_text(const char8_t (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            units[i] = text[i];
        }
    }
};

consteval std::uint8_t continuation(const char8_t* units, std::size_t at, std::size_t end) {
    if (at >= end || (units[at] & 0xC0) != 0x80) {
        text_is_not_well_formed_utf8();
    }
    return static_cast<std::uint8_t>(units[at] & 0x3F);
}

// Decodes the character at `at` and moves past it.
consteval char32_t next_character(const char8_t* units, std::size_t& at, std::size_t end) {
    const std::uint8_t lead = static_cast<std::uint8_t>(units[at++]);
    if (lead < 0x80) {
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        return char32_t{lead & 0x1Fu} << 6 | continuation(units, at++, end);
    }
    if ((lead & 0xF0) == 0xE0) {
        char32_t c = char32_t{lead & 0x0Fu} << 12;
        c |= char32_t{continuation(units, at++, end)} << 6;
        return c | continuation(units, at++, end);
    }
    // Four-byte characters lie beyond anything code page 866 holds.
    text_has_a_character_without_a_cp866_byte();
    return 0;
}

consteval std::uint8_t byte_for(char32_t character) {
    const int byte = console::code_page::byte_of(character);
    if (byte < 0) {
        text_has_a_character_without_a_cp866_byte();
    }
    return static_cast<std::uint8_t>(byte);
}

// The literal's last unit is its terminating zero, which is not part of the text.
template <utf8_text Text>
consteval std::size_t encoded_length() {
    std::size_t length = 0;
    for (std::size_t at = 0; at < sizeof Text.units - 1; ++length) {
        byte_for(next_character(Text.units, at, sizeof Text.units - 1));
    }
    return length;
}

template <std::size_t Length>
struct cp866_bytes {
    static constexpr std::size_t length = Length;
    std::uint8_t bytes[Length == 0 ? 1 : Length];
};

template <utf8_text Text>
consteval auto encode() {
    constexpr std::size_t length = encoded_length<Text>();
    static_assert(length <= 255, "a message text holds at most 255 bytes");
    cp866_bytes<length> out{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < length; ++i) {
        out.bytes[i] = byte_for(next_character(Text.units, at, sizeof Text.units - 1));
    }
    return out;
}

template <utf8_text Text>
inline constexpr auto encoded = encode<Text>();

} // namespace cp866_detail

template <cp866_detail::utf8_text Text>
inline constexpr console::message_text cp866{
    cp866_detail::encoded<Text>.bytes,
    static_cast<std::uint8_t>(cp866_detail::encoded<Text>.length)};

} // namespace game
