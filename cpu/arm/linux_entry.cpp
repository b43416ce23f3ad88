// Linux on 32-bit ARM, the program's own entry: the process entry and the
// signal restorer that the kernel asks for. The system calls are in
// linux_calls.hpp.
#include "linux_calls.hpp"
#include "os/linux/pair.hpp"

// The kernel starts the process with the stack pointer at argc, 8-byte
// aligned, as every call on this processor has it. Neither routine calls
// __gnu_mcount_nc: they make no frame.
extern "C" [[noreturn]] __attribute__((naked, no_instrument_function)) void _start() {
    asm("mov r11, #0\n\t"
        "mov lr, #0\n\t"
        "mov r0, sp\n\t"
        "bl linux_start\n\t"
        "udf #0");
}

namespace {

// A signal handler (taking the siginfo_t, as the runtime's do) returns here;
// the kernel has left the stack at the signal's frame, which rt_sigreturn
// reads.
__attribute__((naked, no_instrument_function)) void return_from_signal() {
    asm("mov r7, %0\n\t"
        "svc #0" ::"i"(platform::linux_calls::rt_sigreturn));
}

} // namespace

namespace platform::processor {

void (*const signal_restorer)() = return_from_signal;

} // namespace platform::processor
