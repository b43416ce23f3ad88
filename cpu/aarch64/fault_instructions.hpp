// The fault program's instructions on the 64-bit ARM processor.
#pragma once

#include <cstdint>

namespace fault_instructions {

__attribute__((noinline)) inline void illegal_instruction() {
    asm volatile("udf #0");
}

// Masking interrupts is for the kernel alone: at user level it is an
// undefined instruction.
__attribute__((noinline)) inline void privileged_instruction() {
    asm volatile("msr daifset, #2");
}

__attribute__((noinline)) inline void breakpoint() {
    asm volatile("brk #0");
}

// Faults with the frame pointer set to `frame`, for the frame walk's guards.
__attribute__((noinline)) inline void fault_with_frame(std::uintptr_t frame) {
    asm volatile("mov x29, %0\n\tudf #0" : : "r"(frame));
}

} // namespace fault_instructions
