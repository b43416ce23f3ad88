// Linux on 64-bit POWER, the program's own entry: the process entry. A
// signal handler returns through the kernel's own routine. The system calls
// are in linux_calls.hpp.
#include "linux_calls.hpp"
#include "os/linux/pair.hpp"

// The kernel starts the process with r1 at argc. The TOC pointer (r2) is
// found from the entry's own address, taken by a branch to the next
// instruction; then a frame of the least size (back chain, condition
// register, link register and TOC pointer slots), 16-byte aligned, whose
// back chain is 0, for linux_start to save its return address in. It makes
// no frame of its own: no _mcount call.
extern "C" [[noreturn]] __attribute__((naked, no_instrument_function)) void _start() {
    asm("bcl 20, 31, 1f\n"
        "1:\n\t"
        "mflr 12\n\t"
        "addis 2, 12, .TOC.-1b@ha\n\t"
        "addi 2, 2, .TOC.-1b@l\n\t"
        "mr 3, 1\n\t"
        "clrrdi 1, 1, 4\n\t"
        "li 0, 0\n\t"
        "stdu 0, -32(1)\n\t"
        "mtlr 0\n\t"
        "li 31, 0\n\t"
        "bl linux_start\n\t"
        "nop\n\t"
        "trap");
}

namespace platform::processor {

void (*const signal_restorer)() = nullptr;

} // namespace platform::processor
