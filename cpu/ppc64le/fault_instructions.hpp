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

} // namespace fault_instructions
