// What every processor file provides, whatever the OS: one file per processor
// (cpu/<processor>/, named by its description's processor_sources, with its
// family's file where it has one) holds the start-up trampoline,
// `caller_position`, where a call leaves its return address and the decoding
// of breakpoints and prefetches (the frame record's place below the frame
// pointer comes from its description, in platform/frame_records.cpp). What a pair
// file of an OS and a processor (cpu/<processor>/<os>.cpp) must define is
// the OS's own contract, declared in its folder: os/linux/pair.hpp,
// os/windows/pair.hpp.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>

// Calls game_main as the outermost routine of the program's frames, with a
// zero frame pointer, so that its frame record links to 0.
extern "C" [[noreturn]] void start_main();

// game_main's name in the assembly of start_main, with the prefix that the
// target gives C names (an underscore on 32-bit Windows).
#define GAME_MAIN_SYMBOL_STRING(prefix) #prefix "game_main"
#define GAME_MAIN_SYMBOL_WITH(prefix) GAME_MAIN_SYMBOL_STRING(prefix)
#define GAME_MAIN_SYMBOL GAME_MAIN_SYMBOL_WITH(__USER_LABEL_PREFIX__)

namespace platform::processor {

// Where a routine stands at its first instruction when it is entered as if
// called with a zero return address and a zero frame pointer, on a stack that
// begins just below `stack`: the return address slot pushed and set to 0, or
// the link register 0, as the processor's call leaves them.
frame_cursor entry_position(void (*routine)(), std::uintptr_t stack);

// True where a call pushes its return address on the stack, false where it
// leaves it in the link register.
extern const bool calls_push_return_address;

// Where a frame record (the caller's frame pointer, then the return address)
// lies, in bytes below the frame pointer that links to it: 0 where the frame
// pointer points at the record itself. Defined with the frame walk, from the
// description's processor_frame_link_offset.
extern const std::uintptr_t frame_record_below_fp;

// The address of a breakpoint instruction, from the address that a POSIX
// system reports for its trap.
std::uintptr_t breakpoint_address(std::uintptr_t reported);

// True for an instruction of the prefetch family, which Windows may report as
// an access violation that is no error.
bool is_prefetch(const std::uint8_t* instruction);

} // namespace platform::processor
