// A standard stream on a UTF-8 terminal: the game's code page 866 bytes go
// out there as their UTF-8 characters, and what the player types there in
// UTF-8 comes in as code page 866 bytes, through the conversions of
// code_page.hpp; nothing is allocated.
#pragma once

#include "code_page.hpp"
#include "platform/platform.hpp"
#include "text_stream.hpp"

#include <cstdint>

namespace console {

// Writes `count` code page 866 bytes to `target` as UTF-8, one write for
// each 256 of them (their characters take at most three units each, in a
// buffer on the stack). As platform::write_file: false when a write failed;
// `written` counts the code page 866 bytes whose characters went out whole,
// and falls short of `count` when a write failed or was short.
bool write_as_utf8(platform::handle target, const std::uint8_t* bytes, std::uint32_t count,
                   std::uint32_t& written);

// Converts the `units` typed on a UTF-8 terminal that a read put in
// `buffer` (of stream_buffer_size bytes) into code page 866 bytes there, and
// returns how many. A character's first units alone give none, and the rest
// of a character comes with the next read's units. 0 units (the end of
// input): a character begun and not ended gives unknown_byte. A byte beyond
// the buffer (a character begun before the read and cut by its first unit
// gives a byte of its own) is kept for the next refill.
std::uint32_t typed_to_code_page(std::uint8_t* buffer, std::uint32_t units);

// The byte kept from the last conversion, put in `buffer`: 1, or 0 when none
// was kept.
std::uint32_t take_carried_byte(std::uint8_t* buffer);

// Forgets a character begun and a byte kept, as at the start.
void reset_typed_input();

} // namespace console
