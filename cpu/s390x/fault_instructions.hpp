// The fault program's instructions on the IBM Z processor.
#pragma once

#include <cstdint>

namespace fault_instructions {

// Operation code 0 is no instruction.
__attribute__((noinline)) inline void illegal_instruction() {
    asm volatile(".short 0");
}

// Purging the translation buffer is for the kernel alone: at user level it
// is a privileged operation.
__attribute__((noinline)) inline void privileged_instruction() {
    asm volatile("ptlb");
}

// The breakpoint of Linux on this processor, which has no instruction of its
// own for one: operation code 1, which the kernel reports as a breakpoint
// only to a tracer.
__attribute__((noinline)) inline void breakpoint() {
    asm volatile(".short 1");
}

// Faults with the frame pointer set to `frame`, for the frame walk's guards.
__attribute__((noinline)) inline void fault_with_frame(std::uintptr_t frame) {
    asm volatile("lgr %%r11, %0\n\t.short 0" : : "r"(frame) : "r11");
}

// Linux: the system call with four arguments, made right here, so that a
// signal it sends to this thread arrives at an instruction of its caller.
[[gnu::always_inline]] inline long system_call(long number, long first, long second, long third,
                                               void* fourth) {
    register long call asm("r1") = number;
    register long result asm("r2") = first;
    register long second_argument asm("r3") = second;
    register long third_argument asm("r4") = third;
    register void* fourth_argument asm("r5") = fourth;
    asm volatile("svc 0"
                 : "+r"(result)
                 : "r"(call), "r"(second_argument), "r"(third_argument), "r"(fourth_argument)
                 : "memory");
    return result;
}

} // namespace fault_instructions
