// The fault program's instructions on the 64-bit POWER processor.
#pragma once

#include <cstdint>

namespace fault_instructions {

// A word of zeros is no instruction.
__attribute__((noinline)) inline void illegal_instruction() {
    asm volatile(".long 0");
}

// The machine state register is for the kernel alone: reading it at user
// level is a privileged instruction.
__attribute__((noinline)) inline void privileged_instruction() {
    asm volatile("mfmsr 3" : : : "r3");
}

__attribute__((noinline)) inline void breakpoint() {
    asm volatile("trap");
}

// Faults with the frame pointer set to `frame`, for the frame walk's guards.
__attribute__((noinline)) inline void fault_with_frame(std::uintptr_t frame) {
    asm volatile("mr 31, %0\n\t.long 0" : : "r"(frame) : "r31");
}

// Linux: the system call with four arguments, made right here, so that a
// signal it sends to this thread arrives at an instruction of its caller. A
// failure comes back as the negated errno.
[[gnu::always_inline]] inline long system_call(long number, long first, long second, long third,
                                               void* fourth) {
    register long call asm("r0") = number;
    register long result asm("r3") = first;
    register long second_argument asm("r4") = second;
    register long third_argument asm("r5") = third;
    register void* fourth_argument asm("r6") = fourth;
    asm volatile("sc\n\t"
                 "bns+ 1f\n\t"
                 "neg 3, 3\n"
                 "1:"
                 : "+r"(call), "+r"(result), "+r"(second_argument), "+r"(third_argument),
                   "+r"(fourth_argument)
                 :
                 : "r7", "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "memory");
    return result;
}

} // namespace fault_instructions
