// The x86-64 processor under the System V calling convention (every x86-64
// OS but Windows, whose own convention is in windows_x86_64.cpp): the
// start-up trampoline and where a routine stands.
#include "platform/processor.hpp"

// The stack is 16-byte aligned for the call after the push, as the compilers
// assume at a routine's entry. The trap behind the call keeps the return
// address inside this routine.
extern "C" [[noreturn]] __attribute__((naked)) void start_main() {
    asm("push %rbp\n\t"
        "xor %ebp, %ebp\n\t"
        "call " GAME_MAIN_SYMBOL "\n\t"
        "ud2");
}

namespace platform {

// A leaf that leaves every register as its caller had it: the return address
// is on top of the stack, and the caller's stack pointer is just above it.
__attribute__((naked, noinline)) void caller_position(frame_cursor&) {
    asm("mov (%rsp), %rax\n\t"
        "mov %rax, (%rdi)\n\t"
        "lea 8(%rsp), %rax\n\t"
        "mov %rax, 8(%rdi)\n\t"
        "mov %rbp, 16(%rdi)\n\t"
        "movq $0, 24(%rdi)\n\t"
        "ret");
}

} // namespace platform
