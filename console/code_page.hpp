// Code page 866, the console's code page: the one table of its characters,
// and the two conversions between it and UTF-8 that a UTF-8 terminal needs.
// A code page 866 byte becomes its UTF-8 character through a table built
// while the program is compiled; typed UTF-8 becomes code page 866 bytes
// through a decoder that keeps a character split between two reads until
// its end arrives. Nothing here allocates or calls the OS.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace console::code_page {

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

// The byte that stands for `character`, or -1 when code page 866 has none.
constexpr int byte_of(char32_t character) {
    if (character < 0x80) {
        return static_cast<int>(character);
    }
    for (std::size_t i = 0; i < 128; ++i) {
        if (upper_half[i] == character) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// What a typed character that code page 866 lacks, or a malformed sequence,
// becomes: a byte that no answer of the game uses.
inline constexpr std::uint8_t unknown_byte = '?';

// One character in UTF-8: one to three units, as code page 866 needs, and
// their count after them (so that a character is copied in one store of
// four bytes, the byte after its units overwritten by the next).
struct alignas(4) utf8_character {
    std::uint8_t units[3];
    std::uint8_t length;
};

constexpr utf8_character utf8_of_character(char32_t character) {
    if (character < 0x80) {
        return {{static_cast<std::uint8_t>(character), 0, 0}, 1};
    }
    if (character < 0x800) {
        return {{static_cast<std::uint8_t>(0xC0 | character >> 6),
                 static_cast<std::uint8_t>(0x80 | (character & 0x3F)), 0},
                2};
    }
    return {{static_cast<std::uint8_t>(0xE0 | character >> 12),
             static_cast<std::uint8_t>(0x80 | (character >> 6 & 0x3F)),
             static_cast<std::uint8_t>(0x80 | (character & 0x3F))},
            3};
}

constexpr std::array<utf8_character, 256> utf8_table() {
    std::array<utf8_character, 256> table{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        table[byte] =
            utf8_of_character(byte < 0x80 ? static_cast<char32_t>(byte) : upper_half[byte - 0x80]);
    }
    return table;
}

// Each code page 866 byte as its UTF-8 character.
inline constexpr std::array<utf8_character, 256> utf8_of = utf8_table();

// Writes the UTF-8 of `length` code page 866 bytes to `out`, which holds at
// least 3 * length + 1 units (the last may be written over), and returns the
// units written.
std::size_t to_utf8(const std::uint8_t* bytes, std::size_t length, std::uint8_t* out);

// Turns typed UTF-8 into code page 866 bytes, one byte for each character:
// its own, or unknown_byte for one that code page 866 lacks (any character
// of four units among them) and for each malformed sequence (a stray
// continuation unit, a lead unit that no character starts with, a sequence
// cut short by the next lead, an overlong form, a surrogate). A character
// whose units arrive in two reads is completed by the second.
class utf8_decoder {
  public:
    // Writes the bytes for `length` units to `out`, which holds at least
    // length + 1 bytes (a sequence begun in an earlier read and cut short by
    // the first unit gives a byte of its own), and returns the bytes written.
    std::size_t convert(const std::uint8_t* units, std::size_t length, std::uint8_t* out);

    // The units have ended: a character begun and not completed gives
    // unknown_byte in `out`, and the decoder starts afresh. Returns the
    // bytes written, 0 or 1.
    std::size_t finish(std::uint8_t* out);

  private:
    char32_t character_ = 0;
    // Continuation units still to come for the character begun, and the
    // smallest character its length may stand for (a smaller one is overlong).
    int missing_ = 0;
    char32_t smallest_ = 0;
};

} // namespace console::code_page
