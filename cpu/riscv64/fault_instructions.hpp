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

} // namespace fault_instructions
