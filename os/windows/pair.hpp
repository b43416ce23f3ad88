// What a pair file of Windows and a processor (cpu/<processor>/windows.cpp)
// must define, besides the processor file's duties (platform/processor.hpp)
// that its calling convention may take over (64-bit Windows: start_main and
// caller_position, whose convention is its own).
#pragma once

#include "platform/platform.hpp"

namespace platform::processor {

// The faulting instruction, stack pointer and frame pointer in the CONTEXT
// that the system saved at a fault.
frame_cursor fault_position(const void* context);

// Sets those registers in the saved CONTEXT, for the thread to go on with
// once the system resumes it.
void set_position(void* context, const frame_cursor& position);

// Makes the faulting thread go on at the start of `routine` as if the
// faulting instruction had called it: on the faulting stack, with the return
// address of that call and the frame pointer at the fault (in a leaf, or
// after a call through a null pointer, as if called by its caller). So the
// system's own walk of the stack, for a fault in `routine`, leads back
// through the faulting routine to the thread's start.
void resume_as_called(void* context, void (*routine)());

} // namespace platform::processor

// And platform::thread_stack_top (platform/platform.hpp), which the thread
// information block holds where the processor's segment register points.
