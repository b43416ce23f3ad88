// The 64-bit POWER processor, little-endian, with the ELFv2 convention: a
// call leaves its return address in the link register, and a routine's frame
// begins at its stack pointer with the back chain, the caller's stack
// pointer; the routine saves its return address in the caller's frame, 16
// bytes above the caller's back chain. The frame pointer (r31) is the stack
// pointer once the frame is made. The start-up trampoline, where a routine
// stands and the routine that makes leaves keep a frame too; the rest is in
// link_register.cpp.
#include "platform/processor.hpp"

// A frame of the least size (back chain, condition register, link register
// and TOC pointer slots) whose back chain is 0: the walk ends at it, and
// game_main saves its return address in it. The stack is 16-byte aligned at
// every call; the trap behind the call keeps the return address inside this
// routine. Neither it nor caller_position calls _mcount (below): they make
// no frame of their own.
extern "C" [[noreturn]] __attribute__((naked, no_instrument_function)) void start_main() {
    asm("li 0, 0\n\t"
        "stdu 1, -32(1)\n\t"
        "std 0, 0(1)\n\t"
        "li 31, 0\n\t"
        "bl " GAME_MAIN_SYMBOL "\n\t"
        "nop\n\t"
        "trap");
}

// The compiler makes no frame for a routine that calls none, and leaves its
// return address in the link register, so the build has every routine call
// this one first, after its frame is made (clang's -pg): the walk then finds
// the frame of a leaf that faulted, and its return address saved. It does
// nothing, and is written in assembly so that it is not itself given the
// call.
asm(".text\n"
    ".globl _mcount\n"
    ".type _mcount, @function\n"
    "_mcount:\n\t"
    "blr\n"
    ".size _mcount, . - _mcount");

namespace platform {

// A leaf that leaves every register as its caller had it: the return address
// is in the link register, and the stack pointer is the caller's.
__attribute__((naked, noinline, no_instrument_function)) void caller_position(frame_cursor&) {
    asm("mflr 0\n\t"
        "std 0, 0(3)\n\t"
        "std 1, 8(3)\n\t"
        "std 31, 16(3)\n\t"
        "li 0, 0\n\t"
        "std 0, 24(3)\n\t"
        "blr");
}

} // namespace platform
