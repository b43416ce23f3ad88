// Linux on x86-64, the program's own entry: the process entry and the signal
// restorer that the kernel asks for. The system calls are in linux_calls.hpp.
#include "linux_calls.hpp"
#include "os/linux/pair.hpp"

// The kernel starts the process with the stack pointer at argc, 16-byte
// aligned: the call leaves it as a routine's entry expects.
extern "C" [[noreturn]] __attribute__((naked)) void _start() {
    asm("xor %ebp, %ebp\n\t"
        "mov %rsp, %rdi\n\t"
        "call linux_start\n\t"
        "ud2");
}

namespace {

// A signal handler returns here; the kernel has left the stack at the
// signal's frame, which rt_sigreturn reads.
__attribute__((naked)) void return_from_signal() {
    asm("mov %0, %%eax\n\t"
        "syscall" ::"i"(platform::linux_calls::rt_sigreturn));
}

} // namespace

namespace platform::processor {

void (*const signal_restorer)() = return_from_signal;

} // namespace platform::processor
