// The 64-bit ARM processor: a call leaves its return address in the link
// register (x30), and a routine's frame pointer (x29) points at its frame
// record. The start-up trampoline and where a routine stands; the rest is in
// link_register.cpp.
#include "platform/processor.hpp"

// The stack is 16-byte aligned at every call on this processor. The trap
// behind the call keeps the return address inside this routine.
extern "C" [[noreturn]] __attribute__((naked)) void start_main() {
    asm("mov x29, xzr\n\t"
        "bl " GAME_MAIN_SYMBOL "\n\t"
        "udf #0");
}

namespace platform {

// A leaf that leaves every register as its caller had it: the return address
// is in the link register, and the stack pointer is the caller's.
__attribute__((naked, noinline)) void caller_position(frame_cursor&) {
    asm("str x30, [x0]\n\t"
        "mov x9, sp\n\t"
        "str x9, [x0, #8]\n\t"
        "str x29, [x0, #16]\n\t"
        "str xzr, [x0, #24]\n\t"
        "ret");
}

} // namespace platform
