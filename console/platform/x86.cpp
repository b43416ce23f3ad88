// What the two x86 processors (x86_64.cpp, i386.cpp) share: the breakpoint
// trap and the prefetch instructions.
#include "processor.hpp"

// The trampoline names game_main only in its assembly, which the link-time
// optimiser does not read: this reference keeps the routine in the program.
[[gnu::used]] static void (*const keep_game_main)() = game_main;

namespace platform::processor {

// int3 is a trap: the processor reports the address of the instruction after
// its one byte.
std::uintptr_t breakpoint_address(std::uintptr_t reported) {
    return reported - 1;
}

namespace {

bool is_prefix(std::uint8_t byte) {
    switch (byte) {
    case 0x26: // segment overrides
    case 0x2E:
    case 0x36:
    case 0x3E:
    case 0x64:
    case 0x65:
    case 0x66: // operand size
    case 0x67: // address size
        return true;
    default:
#if defined(__x86_64__)
        return (byte & 0xF0) == 0x40; // REX
#else
        return false; // 0x40 to 0x4F are instructions of their own here
#endif
    }
}

} // namespace

// 0F 18 (PREFETCHh) or 0F 0D (PREFETCH, PREFETCHW), after any prefixes.
bool is_prefetch(const std::uint8_t* instruction) {
    int at = 0;
    while (at < 4 && is_prefix(instruction[at])) {
        ++at;
    }
    return instruction[at] == 0x0F && (instruction[at + 1] == 0x18 || instruction[at + 1] == 0x0D);
}

} // namespace platform::processor
