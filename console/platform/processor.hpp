// What the OS files of the platform layer need of the processor, one file per
// processor (x86_64.cpp, i386.cpp): the start-up trampoline, and the reading
// and redirecting of a faulting thread's saved registers.
#pragma once

#include "platform.hpp"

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

// The faulting instruction, stack pointer and frame pointer in the context
// that the OS saved at a fault (a ucontext_t on POSIX, a CONTEXT on Windows).
frame_cursor fault_position(const void* context);

// Makes the faulting thread go on, once the OS resumes it, at the start of
// `routine`, as if called with a zero return address and a zero frame
// pointer, on a stack that begins just below `stack`.
void resume_in(void* context, void (*routine)(), std::uintptr_t stack);

// The stack pointer at a routine's first instruction, just below `stack`: its
// return address slot holds 0, and the slot is one word below a 16-byte
// boundary, as a call leaves it.
inline std::uintptr_t* entry_stack(std::uintptr_t stack) {
    auto* slot = reinterpret_cast<std::uintptr_t*>(stack & ~std::uintptr_t{15}) - 1;
    *slot = 0;
    return slot;
}

// Makes the faulting thread go on at the start of `routine` as if the
// faulting instruction had called it: on the faulting stack, with the return
// address of that call and the frame pointer at the fault (in a leaf, or
// after a call through a null pointer, as if called by its caller). So the
// system's own walk of the stack, for a fault in `routine`, leads back
// through the faulting routine to the thread's start.
void resume_as_called(void* context, void (*routine)());

// The address of a breakpoint instruction, from the address that a POSIX
// system reports for its trap.
std::uintptr_t breakpoint_address(std::uintptr_t reported);

// True for an instruction of the prefetch family, which Windows may report as
// an access violation that is no error.
bool is_prefetch(const std::uint8_t* instruction);

// Linux: the write system call, made right here: the count written, or the
// negated errno of a failure. The link-time optimiser puts it inline in the
// routine that writes a line, which then returns once after the call, as a
// program that calls the C library's write does.
long linux_write(int descriptor, const std::uint8_t* bytes, std::uint32_t count);

} // namespace platform::processor
