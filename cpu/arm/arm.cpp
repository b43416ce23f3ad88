// The 32-bit ARM processor (ARM state): a call leaves its return address in
// the link register (lr), and a routine's frame pointer (r11) points at its
// frame record, the caller's frame pointer, then the return address. The
// start-up trampoline, where a routine stands and the routine that makes
// leaves keep a frame record too; the rest is in
// link_register.cpp.
#include "platform/processor.hpp"

// The stack is 8-byte aligned at every call on this processor. The trap
// behind the call keeps the return address inside this routine. Neither it
// nor caller_position calls __gnu_mcount_nc (below): they make no frame.
extern "C" [[noreturn]] __attribute__((naked, no_instrument_function)) void start_main() {
    asm("mov r11, #0\n\t"
        "bl " GAME_MAIN_SYMBOL "\n\t"
        "udf #0");
}

// The compiler keeps no frame record in a routine that calls none, so the
// build has every routine call this one first, after its record is made
// (clang's -pg, with the GNU name and convention: the caller pushes its link
// register, which this routine takes back off the stack). It does nothing,
// and is written in assembly so that it is not itself given the call.
asm(".text\n"
    ".globl __gnu_mcount_nc\n"
    ".type __gnu_mcount_nc, %function\n"
    "__gnu_mcount_nc:\n\t"
    "mov ip, lr\n\t"
    "pop {lr}\n\t"
    "bx ip\n"
    ".size __gnu_mcount_nc, . - __gnu_mcount_nc");

// ARMv7-A has no divide instruction: the compiler's helpers (__aeabi_idiv
// and its kin) divide, and for a zero divisor call these routines, whose
// result they give as the quotient. The C library's own would send the
// process SIGFPE from raise, a signal sent, no fault, which the runtime
// leaves to its default action: the process would end with no report. These
// give 0, as the processor's divide instruction does where it has one (ARMv7
// with the virtualisation extensions, and 64-bit ARM).
asm(".text\n"
    ".globl __aeabi_idiv0\n"
    ".type __aeabi_idiv0, %function\n"
    "__aeabi_idiv0:\n\t"
    "mov r0, #0\n\t"
    "bx lr\n"
    ".size __aeabi_idiv0, . - __aeabi_idiv0\n"
    ".globl __aeabi_ldiv0\n"
    ".type __aeabi_ldiv0, %function\n"
    "__aeabi_ldiv0:\n\t"
    "mov r0, #0\n\t"
    "mov r1, #0\n\t"
    "bx lr\n"
    ".size __aeabi_ldiv0, . - __aeabi_ldiv0");

namespace platform {

// A leaf that leaves every register as its caller had it: the return address
// is in the link register, and the stack pointer is the caller's.
__attribute__((naked, noinline, no_instrument_function)) void caller_position(frame_cursor&) {
    asm("str lr, [r0]\n\t"
        "str sp, [r0, #4]\n\t"
        "str r11, [r0, #8]\n\t"
        "mov r1, #0\n\t"
        "str r1, [r0, #12]\n\t"
        "bx lr");
}

} // namespace platform
