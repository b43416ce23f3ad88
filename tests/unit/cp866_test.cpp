// The compile-time encoder against the C library's own code page 866 table.
#include "game/cp866.hpp"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

// The length counts characters, not UTF-8 units: these five take eight units in the source string.
static_assert(game::cp866<u8"Ёё Aя">.length == 5);
static_assert(game::cp866<u8"Ёё Aя">.bytes[0] == 0xF0 && game::cp866<u8"Ёё Aя">.bytes[1] == 0xF1);
static_assert(game::cp866<u8"Ёё Aя">.bytes[3] == 'A' && game::cp866<u8"Ёё Aя">.bytes[4] == 0xEF);
static_assert(game::cp866<u8"">.length == 0);

TEST(cp866, every_byte_above_0x7f_stands_for_the_character_iconv_gives) {
    // Naming the byte order keeps iconv from putting a byte order mark first, which would fill the
    // four bytes of `out`. Reading the result as a char32_t then relies on a little-endian host.
    iconv_t to_utf32 = iconv_open("UTF-32LE", "CP866");
    ASSERT_NE(to_utf32, reinterpret_cast<iconv_t>(-1));
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char in = static_cast<char>(byte);
        char32_t out = 0;
        // iconv moves these pointers and lowers the counts, so they are set anew for each byte.
        char* in_at = &in;
        char* out_at = reinterpret_cast<char*>(&out);
        std::size_t in_left = 1;
        std::size_t out_left = sizeof out;
        ASSERT_NE(iconv(to_utf32, &in_at, &in_left, &out_at, &out_left),
                  static_cast<std::size_t>(-1));
        EXPECT_EQ(static_cast<char32_t>(game::cp866_detail::upper_half[byte - 0x80]), out)
            << "byte " << std::hex << byte;
    }
    iconv_close(to_utf32);
}

} // namespace
