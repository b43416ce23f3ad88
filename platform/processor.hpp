// What the OS files of the platform layer need of the processor. One file per
// processor (x86_64.cpp and i386.cpp with x86.cpp, aarch64.cpp and riscv64.cpp
// with link_register.cpp)
// holds the start-up trampoline, `caller_position`, where a call leaves its
// return address, the frame record's layout and the decoding of breakpoints
// and prefetches. One file per pair of OS and processor (linux_x86_64.cpp,
// windows_i386.cpp, ...) holds what is truly both: where the OS saves a
// faulting thread's registers, and the OS's write call as fast as the pair
// allows it.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>

// Calls game_main as the outermost routine of the program's frames, with a
// zero frame pointer, so that its frame record links to 0.
extern "C" [[noreturn]] void start_main();

// game_main's name in the assembly of start_main, with the prefix that the
// target gives C names (an underscore on 32-bit Windows).
#define GAME_MAIN_SYMBOL_STRING(prefix) #prefix "game_main"
#define GAME_MAIN_SYMBOL_WITH(prefix) GAME_MAIN_SYMBOL_STRING(prefix)
#define GAME_MAIN_SYMBOL GAME_MAIN_SYMBOL_WITH(__USER_LABEL_PREFIX__)

namespace platform::processor {

// The processor's part: one file per processor.

// Where a routine stands at its first instruction when it is entered as if
// called with a zero return address and a zero frame pointer, on a stack that
// begins just below `stack`: the return address slot pushed and set to 0, or
// the link register 0, as the processor's call leaves them.
frame_cursor entry_position(void (*routine)(), std::uintptr_t stack);

// True where a call pushes its return address on the stack, false where it
// leaves it in the link register.
extern const bool calls_push_return_address;

// Where a frame record (the caller's frame pointer, then the return address)
// lies, in bytes below the frame pointer that links to it: 0 where the frame
// pointer points at the record itself.
extern const std::uintptr_t frame_record_below_fp;

// The address of a breakpoint instruction, from the address that a POSIX
// system reports for its trap.
std::uintptr_t breakpoint_address(std::uintptr_t reported);

// True for an instruction of the prefetch family, which Windows may report as
// an access violation that is no error.
bool is_prefetch(const std::uint8_t* instruction);

// The pair's part: one file per OS and processor.

// The faulting instruction, stack pointer, frame pointer and link register in
// the context that the OS saved at a fault (a ucontext_t on POSIX, a CONTEXT
// on Windows).
frame_cursor fault_position(const void* context);

// Sets those registers in the saved context, for the thread to go on with
// once the OS resumes it.
void set_position(void* context, const frame_cursor& position);

// The OS's write call as fast as this pair makes it: the count written, or
// the negated errno of a failure. On Linux, where the processor's system call
// is quick, it is made right here, and the link-time optimiser puts it inline
// in the routine that writes a line, which then returns once after the call,
// as a program that calls the C library's write does.
long system_write(handle target, const std::uint8_t* bytes, std::uint32_t count);

// Windows: makes the faulting thread go on at the start of `routine` as if
// the faulting instruction had called it: on the faulting stack, with the
// return address of that call and the frame pointer at the fault (in a leaf,
// or after a call through a null pointer, as if called by its caller). So the
// system's own walk of the stack, for a fault in `routine`, leads back
// through the faulting routine to the thread's start.
void resume_as_called(void* context, void (*routine)());

} // namespace platform::processor
