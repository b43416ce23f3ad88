// Compiled by the tests only: each TEXT_CASE is one story text.
#include "game/cp866.hpp"

// clang-format off
#if TEXT_CASE == 1
// The euro sign has no byte in code page 866.
constexpr auto text = game::cp866<u8"Цена: 5 €">;
#elif TEXT_CASE == 2
// 256 bytes: one more than a line can hold.
constexpr auto text = game::cp866<u8"яяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяя">;
#else
// 255 bytes, the most a line can hold.
constexpr auto text = game::cp866<u8"яяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяяя">;
#endif
// clang-format on

unsigned text_length() {
    return text.length;
}
