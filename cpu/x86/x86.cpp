// What the two x86 processors (x86_64.cpp, i386.cpp) share: a call pushes its
// return address, the frame pointer points at the frame record, and the
// breakpoint trap and the prefetch instructions.
#include "platform/processor.hpp"

namespace platform::processor {

// The return address slot holds 0, one word below a 16-byte boundary, as a
// call leaves it.
frame_cursor entry_position(void (*routine)(), std::uintptr_t stack) {
    auto* slot = reinterpret_cast<std::uintptr_t*>(stack & ~std::uintptr_t{15}) - 1;
    *slot = 0;
    return {reinterpret_cast<std::uintptr_t>(routine), reinterpret_cast<std::uintptr_t>(slot), 0,
            0};
}

const bool calls_push_return_address = true;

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
