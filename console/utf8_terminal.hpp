// A standard stream on a UTF-8 terminal: the game's code page 866 bytes go
// out there as their UTF-8 characters, and what the player types there in
// UTF-8 comes in as code page 866 bytes, through the conversions of
// code_page.hpp. The same calls as the platform's reads and writes, with
// their results; nothing is allocated.
#pragma once

#include "code_page.hpp"
#include "platform/platform.hpp"

#include <cstdint>

namespace console {

// Writes `count` code page 866 bytes to `target` as UTF-8, one write for
// each 256 of them (their characters take at most three units each, in a
// buffer on the stack). As platform::write_file: false when a write failed;
// `written` counts the code page 866 bytes whose characters went out whole,
// and falls short of `count` when a write failed or was short.
bool write_as_utf8(platform::handle target, const std::uint8_t* bytes, std::uint32_t count,
                   std::uint32_t& written);

// One read of typed UTF-8 from `source`, the standard input, into `buffer`
// (of `size` bytes, at least 2) as code page 866 bytes. As
// platform::read_file: false on failure; `count` is 0 only at the end of
// input or on failure. A read whose units convert to nothing (a character's
// first units only) is followed by another; the rest of a character comes
// in the next read. A character begun and not ended by the end of input
// gives unknown_byte, and the next read is the end again.
bool read_as_code_page(platform::handle source, std::uint8_t* buffer, std::uint32_t size,
                       std::uint32_t& count);

// Forgets a character begun and an end of input seen, as at the start.
void reset_typed_input();

} // namespace console
