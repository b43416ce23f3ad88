// Linux on IBM Z, the program's own entry: the process entry and the signal
// restorer that the kernel asks for. The system calls are in
// linux_calls.hpp.
#include "linux_calls.hpp"
#include "os/linux/pair.hpp"

// The kernel starts the process with r15 at argc. A frame of the least size
// (the 160 bytes a callee may save its registers in) whose back chain is 0
// is made for linux_start, and the frame pointer is 0. Neither routine calls
// mcount: they make no frame of their own.
extern "C" [[noreturn]] __attribute__((naked, no_instrument_function)) void _start() {
    asm("lgr %r2, %r15\n\t"
        "aghi %r15, -160\n\t"
        "xc 0(8,%r15), 0(%r15)\n\t"
        "lghi %r11, 0\n\t"
        "brasl %r14, linux_start\n\t"
        ".short 0");
}

namespace {

// A signal handler returns here; the kernel has left the stack at the
// signal's frame, which rt_sigreturn reads.
__attribute__((naked, no_instrument_function)) void return_from_signal() {
    asm("svc %0" ::"i"(platform::linux_calls::rt_sigreturn));
}

} // namespace

namespace platform::processor {

void (*const signal_restorer)() = return_from_signal;

} // namespace platform::processor
