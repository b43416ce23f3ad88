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

} // namespace fault_instructions
