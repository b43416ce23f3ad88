// Linux on 64-bit RISC-V, the program's own entry: the process entry. A
// signal handler returns through the kernel's own routine. The system calls
// are in linux_calls.hpp.
#include "linux_calls.hpp"
#include "os/linux/pair.hpp"

// The kernel starts the process with the stack pointer at argc, 16-byte
// aligned, as every call on this processor has it. The global pointer is set
// first, as the linker's default layout places it, for any access the linker
// makes relative to it.
extern "C" [[noreturn]] __attribute__((naked)) void _start() {
    asm(".option push\n\t"
        ".option norelax\n\t"
        "lla gp, __global_pointer$\n\t"
        ".option pop\n\t"
        "mv s0, zero\n\t"
        "mv ra, zero\n\t"
        "mv a0, sp\n\t"
        "call linux_start\n\t"
        "unimp");
}

namespace platform::processor {

void (*const signal_restorer)() = nullptr;

} // namespace platform::processor
