// Linux on 32-bit x86, the program's own entry: the process entry, which
// takes the kernel's entry routine from the auxiliary vector, and the signal
// restorer. The system calls are in linux_calls.hpp.
#include "linux_calls.hpp"
#include "os/linux/pair.hpp"

// The kernel's entry where no routine is named: the interrupt.
extern "C" __attribute__((naked)) void interrupt_entry() {
    asm("int $0x80\n\t"
        "ret");
}

extern "C" {
std::uintptr_t linux_kernel_entry = reinterpret_cast<std::uintptr_t>(interrupt_entry);
}

// Called by _start, in assembly, which the link-time optimiser does not read.
extern "C" [[noreturn, CALLED_FROM_ASSEMBLY]] void
start_with_kernel_entry(std::uintptr_t* initial_stack) {
    constexpr std::uintptr_t kernel_entry_type = 32; // AT_SYSINFO
    const std::uintptr_t named = platform::auxiliary_value(initial_stack, kernel_entry_type);
    if (named != 0) {
        linux_kernel_entry = named;
    }
    linux_start(initial_stack);
}

namespace {

// A signal handler returns here; the kernel has left the stack at the
// signal's frame, which rt_sigreturn reads.
__attribute__((naked)) void return_from_signal() {
    asm("mov %0, %%eax\n\t"
        "int $0x80" ::"i"(platform::linux_calls::rt_sigreturn));
}

} // namespace

// The kernel starts the process with the stack pointer at argc: it is
// passed on with the stack aligned to 16 bytes for the call.
extern "C" [[noreturn]] __attribute__((naked)) void _start() {
    asm("xor %ebp, %ebp\n\t"
        "mov %esp, %eax\n\t"
        "and $-16, %esp\n\t"
        "sub $12, %esp\n\t"
        "push %eax\n\t"
        "call start_with_kernel_entry\n\t"
        "ud2");
}

namespace platform::processor {

void (*const signal_restorer)() = return_from_signal;

} // namespace platform::processor
