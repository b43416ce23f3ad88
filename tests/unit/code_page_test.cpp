// The console's conversions between code page 866 and UTF-8: both tables
// against the browser's own decoding of code page 866 (node's TextDecoder,
// which the web page uses), and the decoder of typed UTF-8 on malformed and
// split input.
#include "console/code_page.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace code_page = console::code_page;
using bytes = std::vector<std::uint8_t>;

bytes of(const std::string& text) {
    return bytes(text.begin(), text.end());
}

bytes decoded(code_page::utf8_decoder& decoder, const bytes& units) {
    bytes out(units.size() + 1);
    out.resize(decoder.convert(units.data(), units.size(), out.data()));
    return out;
}

bytes decoded(const bytes& units) {
    code_page::utf8_decoder decoder;
    return decoded(decoder, units);
}

// Each byte 0..255 as node's TextDecoder('ibm866') gives it, in UTF-8.
std::vector<bytes> browser_characters() {
    const std::string command =
        std::string(TYRYMBUM_NODE) +
        " -e \"const d = new TextDecoder('ibm866');"
        " for (let b = 0; b < 256; ++b)"
        " console.log(Buffer.from(d.decode(Uint8Array.of(b))).toString('hex'))\"";
    std::vector<bytes> characters;
    FILE* node = popen(command.c_str(), "r");
    if (node == nullptr) {
        return characters;
    }
    char line[32];
    while (std::fgets(line, sizeof line, node) != nullptr) {
        bytes character;
        for (const char* at = line; at[0] != '\n' && at[0] != '\0' && at[1] != '\0'; at += 2) {
            character.push_back(
                static_cast<std::uint8_t>(std::stoi(std::string(at, 2), nullptr, 16)));
        }
        characters.push_back(character);
    }
    pclose(node);
    return characters;
}

// Below 0x80 the browsers decode code page 866 as ASCII, and so must the
// console: Backspace (0x7F) and the byte 26 that ends the game's input pass
// unchanged. node's decoder (ICU's IBM table) exchanges three of those
// control bytes among themselves; for a control byte the byte itself is
// expected, and any other difference fails.
bool control(const bytes& character) {
    return character.size() == 1 && (character[0] < 0x20 || character[0] == 0x7F);
}

TEST(code_page, both_tables_agree_with_the_browsers_decoding_of_every_byte) {
    if (std::string(TYRYMBUM_NODE).empty()) {
        GTEST_SKIP() << "no node to ask";
    }
    std::vector<bytes> expected = browser_characters();
    ASSERT_EQ(expected.size(), 256u);
    for (int byte = 0; byte < 256; ++byte) {
        const std::uint8_t unit = static_cast<std::uint8_t>(byte);
        if (byte < 0x80 && control(bytes{unit}) && control(expected[byte])) {
            expected[byte] = bytes{unit};
        }
        const auto& character = code_page::utf8_of[unit];
        EXPECT_EQ(bytes(character.units, character.units + character.length), expected[byte])
            << "byte " << byte;
        bytes shown(4);
        shown.resize(code_page::to_utf8(&unit, 1, shown.data()));
        EXPECT_EQ(shown, expected[byte]) << "byte " << byte;
        EXPECT_EQ(decoded(expected[byte]), bytes{unit}) << "byte " << byte;
    }
}

TEST(code_page, a_line_of_code_page_866_becomes_its_utf8) {
    const bytes line = {0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 0x2C,
                        ' ',  0xF0, 0xF1, 0xFF, '\r', '\n'};
    bytes out(3 * line.size() + 1);
    out.resize(code_page::to_utf8(line.data(), line.size(), out.data()));
    EXPECT_EQ(out, of("Привет, Ёё\u00A0\r\n"));
}

struct decoder_case {
    const char* what;
    std::string typed;
    bytes expected;
};

TEST(code_page, typed_utf8_becomes_one_byte_a_character) {
    const decoder_case cases[] = {
        {"ASCII as it is", "2\r\x7F\x04", {'2', '\r', 0x7F, 0x04}},
        {"Cyrillic", "\xD0\xB1\xD0\x81\xD1\x91\xD1\x8F", {0xA1, 0xF0, 0xF1, 0xEF}},
        {"three units", "\xE2\x84\x96\xE2\x96\xA0", {0xFC, 0xFE}},
        {"a character without a byte",
         "\xE2\x82\xAC"
         "2",
         {'?', '2'}},
        {"four units",
         "\xF0\x9F\x98\x80"
         "1",
         {'?', '1'}},
        {"a stray continuation",
         "\x80\xBF"
         "1",
         {'?', '?', '1'}},
        {"a lead cut by ASCII",
         "\xD0"
         "2",
         {'?', '2'}},
        {"a lead cut by a lead", "\xE2\x84\xD0\xB1", {'?', 0xA1}},
        {"no such lead", "\xC0\xC1\xF5\xFF", {'?', '?', '?', '?'}},
        // C0 and C1 could only start overlong forms, F5 to F7 characters
        // beyond the last: no lead, so each unit after them is stray.
        {"C0 is no lead", "\xC0\x80", {'?', '?'}},
        {"C1 is no lead", "\xC1\xBF", {'?', '?'}},
        {"F5 is no lead", "\xF5\x80\x80\x80", {'?', '?', '?', '?'}},
        {"F7 is no lead", "\xF7\xBF\xBF\xBF", {'?', '?', '?', '?'}},
        {"U+0080, which code page 866 lacks", "\xC2\x80", {'?'}},
        {"an overlong form",
         "\xE0\x81\x81"
         "3",
         {'?', '3'}},
        {"a Cyrillic letter in an overlong three-unit form", "\xE0\x90\x90", {'?'}},
        {"the last two-unit character in three units", "\xE0\x9F\xBF", {'?'}},
        {"a surrogate",
         "\xED\xA0\x80"
         "3",
         {'?', '3'}},
        {"beyond the last character", "\xF4\x90\x80\x80", {'?'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decoded(of(c.typed)), c.expected) << c.what;
    }
}

TEST(code_page, a_character_split_between_reads_is_completed_by_the_next) {
    const bytes typed = of("\xD0\x81\xD0\xB6, \xD0\xB1"
                           "2\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x84\x96");
    const bytes whole = decoded(typed);
    ASSERT_EQ(whole, (bytes{0xF0, 0xA6, ',', ' ', 0xA1, '2', '?', '?', 0xFC}));
    for (std::size_t cut = 1; cut < typed.size(); ++cut) {
        code_page::utf8_decoder decoder;
        bytes out = decoded(decoder, bytes(typed.begin(), typed.begin() + static_cast<long>(cut)));
        const bytes rest =
            decoded(decoder, bytes(typed.begin() + static_cast<long>(cut), typed.end()));
        out.insert(out.end(), rest.begin(), rest.end());
        EXPECT_EQ(out, whole) << "cut after " << cut << " units";
    }
    // A sequence begun in one read and cut by the next read's first unit.
    code_page::utf8_decoder decoder;
    EXPECT_TRUE(decoded(decoder, of("\xD0")).empty());
    EXPECT_EQ(decoded(decoder, of("2")), (bytes{'?', '2'}));
}

} // namespace
