// Linux on 64-bit ARM, the program's own entry: the process entry. A signal
// handler returns through the kernel's own routine. The system calls are in
// linux_calls.hpp.
#include "linux_calls.hpp"
#include "os/linux/pair.hpp"

// The kernel starts the process with the stack pointer at argc, 16-byte
// aligned, as every call on this processor has it.
extern "C" [[noreturn]] __attribute__((naked)) void _start() {
    asm("mov x29, xzr\n\t"
        "mov x30, xzr\n\t"
        "mov x0, sp\n\t"
        "bl linux_start\n\t"
        "udf #0");
}

namespace platform::processor {

void (*const signal_restorer)() = nullptr;

} // namespace platform::processor
