// One line of text as the console writes it: a constant byte string of at
// most 255 bytes with its length beside it. Only the length decides how many
// bytes go out; a 0x00, 0x0A or 0x0D inside is written like any other byte.
#pragma once

#include "build_goal.hpp"

#include <cstdint>

namespace console {

struct message_text {
    const std::uint8_t* bytes;
    std::uint8_t length;
    // The two bytes after the text are its line end, CR LF: the line can be
    // written from where it is stored, with no copy (only where
    // line_ends_stored).
    bool line_end_follows = false;
};

} // namespace console
