// The IBM Z processor (64-bit, big-endian), built with back chains
// (-mbackchain): a call leaves its return address in r14, and a routine's
// frame begins at its stack pointer (r15) with the back chain, the caller's
// stack pointer; the routine saves its registers, r14 among them, in the
// register save area of the caller's frame, r14 112 bytes above the caller's
// back chain. The frame pointer (r11) is the stack pointer once the frame is
// made. The start-up trampoline, where a routine stands and the routine that
// makes leaves keep a frame too; the rest is in
// link_register.cpp.
#include "platform/processor.hpp"

// A frame of the least size (the 160 bytes a callee may save its registers
// in) whose back chain is 0: the walk ends at it. The invalid instruction
// behind the call keeps the return address inside this routine. Neither it
// nor caller_position calls mcount (below): they make no frame of their own.
extern "C" [[noreturn]] __attribute__((naked, no_instrument_function)) void start_main() {
    asm("aghi %r15, -160\n\t"
        "xc 0(8,%r15), 0(%r15)\n\t"
        "lghi %r11, 0\n\t"
        "brasl %r14, " GAME_MAIN_SYMBOL "\n\t"
        ".short 0");
}

// The compiler makes no frame for a routine that calls none and saves its
// return address in the caller's frame only where it needs the register, so
// the build has every routine call this one first, after its frame is made
// (clang's -pg): the walk then finds the frame of a leaf that faulted, and
// its return address saved. It does nothing, and is written in assembly so
// that it is not itself given the call.
asm(".text\n"
    ".globl mcount\n"
    ".type mcount, @function\n"
    "mcount:\n\t"
    "br %r14\n"
    ".size mcount, . - mcount");

namespace platform {

// A leaf that leaves every register as its caller had it: the return address
// is in r14, and the stack pointer is the caller's.
__attribute__((naked, noinline, no_instrument_function)) void caller_position(frame_cursor&) {
    asm("stg %r14, 0(%r2)\n\t"
        "stg %r15, 8(%r2)\n\t"
        "stg %r11, 16(%r2)\n\t"
        "mvghi 24(%r2), 0\n\t"
        "br %r14");
}

} // namespace platform
