// The 64-bit RISC-V processor: a call leaves its return address in the link
// register (ra), and a routine's frame pointer (s0) is its stack pointer at
// entry, with the frame record (the caller's frame pointer, then the return
// address) in the two words below it. The start-up trampoline and where a
// routine stands; the rest is in link_register.cpp.
#include "platform/processor.hpp"

// The stack is 16-byte aligned at every call on this processor. The trap
// behind the call keeps the return address inside this routine.
extern "C" [[noreturn]] __attribute__((naked)) void start_main() {
    asm("mv s0, zero\n\t"
        "call " GAME_MAIN_SYMBOL "\n\t"
        "unimp");
}

namespace platform {

// A leaf that leaves every register as its caller had it: the return address
// is in the link register, and the stack pointer is the caller's.
__attribute__((naked, noinline)) void caller_position(frame_cursor&) {
    asm("sd ra, 0(a0)\n\t"
        "sd sp, 8(a0)\n\t"
        "sd s0, 16(a0)\n\t"
        "sd zero, 24(a0)\n\t"
        "ret");
}

} // namespace platform
