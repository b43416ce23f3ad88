// The fault program's instructions on the x86 processors, 64-bit and 32-bit.
#pragma once

#include <cstdint>

namespace fault_instructions {

__attribute__((noinline)) inline void illegal_instruction() {
    asm volatile("ud2");
}

// Windows reports a privileged instruction as such; Linux reports it as a
// general protection fault, SIGSEGV with no address.
__attribute__((noinline)) inline void privileged_instruction() {
    asm volatile("hlt");
}

__attribute__((noinline)) inline void breakpoint() {
    asm volatile("int3");
}

// Faults with the frame pointer set to `frame`, for the frame walk's guards.
__attribute__((noinline)) inline void fault_with_frame(std::uintptr_t frame) {
#if defined(__x86_64__)
    asm volatile("mov %0, %%rbp\n\tud2" : : "r"(frame));
#else
    asm volatile("mov %0, %%ebp\n\tud2" : : "r"(frame));
#endif
}

#if defined(__linux__)
// Linux: the system call with four arguments, made right here, so that a
// signal it sends to this thread arrives at an instruction of its caller.
[[gnu::always_inline]] inline long system_call(long number, long first, long second, long third,
                                               void* fourth) {
#if defined(__x86_64__)
    register void* fourth_argument asm("r10") = fourth;
    asm volatile("syscall"
                 : "+a"(number)
                 : "D"(first), "S"(second), "d"(third), "r"(fourth_argument)
                 : "rcx", "r11", "memory");
#else
    asm volatile("int $0x80"
                 : "+a"(number)
                 : "b"(first), "c"(second), "d"(third), "S"(fourth)
                 : "memory");
#endif
    return number;
}
#endif

} // namespace fault_instructions
