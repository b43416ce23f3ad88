// The fault program's instructions on the 32-bit ARM processor.
#pragma once

#include <cstdint>

namespace fault_instructions {

__attribute__((noinline)) inline void illegal_instruction() {
    asm volatile("udf #0");
}

// The system control register is for the kernel alone: reading it at user
// level is an undefined instruction.
__attribute__((noinline)) inline void privileged_instruction() {
    asm volatile("mrc p15, 0, r0, c1, c0, 0" : : : "r0");
}

__attribute__((noinline)) inline void breakpoint() {
    asm volatile("bkpt #0");
}

// Faults with the frame pointer set to `frame`, for the frame walk's guards.
__attribute__((noinline)) inline void fault_with_frame(std::uintptr_t frame) {
    asm volatile("mov r11, %0\n\tudf #0" : : "r"(frame));
}

// Linux: the system call with four arguments, made right here, so that a
// signal it sends to this thread arrives at an instruction of its caller.
[[gnu::always_inline]] inline long system_call(long number, long first, long second, long third,
                                               void* fourth) {
    register long call asm("r7") = number;
    register long result asm("r0") = first;
    register long second_argument asm("r1") = second;
    register long third_argument asm("r2") = third;
    register void* fourth_argument asm("r3") = fourth;
    asm volatile("svc #0"
                 : "+r"(result)
                 : "r"(call), "r"(second_argument), "r"(third_argument), "r"(fourth_argument)
                 : "memory");
    return result;
}

} // namespace fault_instructions
