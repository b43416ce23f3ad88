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

#if defined(__linux__) && defined(__i386__)
// Linux on 32-bit x86: the system call with four arguments by the slow
// interrupt, made right here, so that a signal it sends to this thread
// arrives at an instruction of its caller (the pair's own call goes through
// the kernel's entry routine, where the signal would arrive instead).
#define FAULT_INSTRUCTIONS_SYSTEM_CALL
[[gnu::always_inline]] inline long system_call(long number, long first, long second, long third,
                                               void* fourth) {
    asm volatile("int $0x80"
                 : "+a"(number)
                 : "b"(first), "c"(second), "d"(third), "S"(fourth)
                 : "memory");
    return number;
}
#endif

} // namespace fault_instructions
