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

} // namespace fault_instructions
