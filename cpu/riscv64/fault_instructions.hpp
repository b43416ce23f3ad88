// The fault program's instructions on the 64-bit RISC-V processor.
#pragma once

#include <cstdint>

namespace fault_instructions {

__attribute__((noinline)) inline void illegal_instruction() {
    asm volatile("unimp");
}

// The machine status register is for machine level alone: reading it at
// user level is an illegal instruction.
__attribute__((noinline)) inline void privileged_instruction() {
    asm volatile("csrr t0, mstatus" : : : "t0");
}

__attribute__((noinline)) inline void breakpoint() {
    asm volatile("ebreak");
}

// Faults with the frame pointer set to `frame`, for the frame walk's guards.
__attribute__((noinline)) inline void fault_with_frame(std::uintptr_t frame) {
    asm volatile("mv s0, %0\n\tunimp" : : "r"(frame));
}

// Linux: the system call with four arguments, made right here, so that a
// signal it sends to this thread arrives at an instruction of its caller.
[[gnu::always_inline]] inline long system_call(long number, long first, long second, long third,
                                               void* fourth) {
    register long call asm("a7") = number;
    register long result asm("a0") = first;
    register long second_argument asm("a1") = second;
    register long third_argument asm("a2") = third;
    register void* fourth_argument asm("a3") = fourth;
    asm volatile("ecall"
                 : "+r"(result)
                 : "r"(call), "r"(second_argument), "r"(third_argument), "r"(fourth_argument)
                 : "memory");
    return result;
}

} // namespace fault_instructions
