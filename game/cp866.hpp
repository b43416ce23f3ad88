// Story texts are written in the source as UTF-8 and become code page 866
// bytes while the program is compiled: `cp866<u8"Тьма">` is a message_text
// whose bytes are already those the console shows as Cyrillic. A character
// that code page 866 cannot hold, malformed UTF-8, or a text over 255 bytes
// stops the build.
#pragma once

#include "console/message_text.hpp"

#include <cstddef>
#include <cstdint>

namespace game {

namespace cp866_detail {

// Code page 866 above 0x7F, in byte order 0x80..0xFF. Bytes 0x00..0x7F are
// ASCII and stand for themselves.
inline constexpr char16_t upper_half[128] = {
    // 0x80: А..Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0: а..п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ and the no-break space
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0};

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
    if (character < 0x80) {
        return static_cast<std::uint8_t>(character);
    }
    for (std::size_t i = 0; i < 128; ++i) {
        if (upper_half[i] == character) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    text_has_a_character_without_a_cp866_byte();
    return 0;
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
