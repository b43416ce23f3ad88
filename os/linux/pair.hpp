// What a pair file of Linux and a processor (cpu/<processor>/linux.cpp) must
// define, besides the processor file's duties (platform/processor.hpp).
#pragma once

#include "platform/platform.hpp"

#include <cstdint>

namespace platform::processor {

// The faulting instruction, stack pointer, frame pointer and link register in
// the ucontext_t that the kernel saved at a fault.
frame_cursor fault_position(const void* context);

// Sets those registers in the saved ucontext_t, for the thread to go on with
// once the kernel resumes it.
void set_position(void* context, const frame_cursor& position);

// The write system call as fast as this pair makes it: the count written, or
// the negated errno of a failure. Where the processor's system call is quick
// it is made right here, and the link-time optimiser puts it inline in the
// routine that writes a line, which then returns once after the call, as a
// program that calls the C library's write does.
long system_write(handle target, const std::uint8_t* bytes, std::uint32_t count);

} // namespace platform::processor
