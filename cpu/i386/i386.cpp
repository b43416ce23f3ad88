// The 32-bit x86 processor, whose calling convention is the same on Linux and
// on Windows: the start-up trampoline and where a routine stands. Code built
// with frame pointers keeps the chain of frame records in EBP on both.
#include "platform/processor.hpp"

// The stack is aligned to 16 bytes for the call, as the compilers assume at
// a routine's entry. The trap behind the call keeps the return address
// inside this routine.
extern "C" [[noreturn]] __attribute__((naked)) void start_main() {
    asm("push %ebp\n\t"
        "xor %ebp, %ebp\n\t"
        "and $-16, %esp\n\t"
        "call " GAME_MAIN_SYMBOL "\n\t"
        "ud2");
}

namespace platform {

// A leaf that leaves every register as its caller had it: the return address
// is on top of the stack, the argument just above it.
__attribute__((naked, noinline)) void caller_position(frame_cursor&) {
    asm("mov 4(%esp), %ecx\n\t"
        "mov (%esp), %eax\n\t"
        "mov %eax, (%ecx)\n\t"
        "lea 4(%esp), %eax\n\t"
        "mov %eax, 4(%ecx)\n\t"
        "mov %ebp, 8(%ecx)\n\t"
        "movl $0, 12(%ecx)\n\t"
        "ret");
}

} // namespace platform
