// The runtime's whole contact with the operating system and the processor:
// the eight kernel calls of the Windows console, under their own names, and
// three readings of the thread's own stack for the run-time error report
// (its top, where a routine stands, and a step from a routine to its
// caller). Each OS provides the calls in one file (posix.cpp, windows.cpp),
// each processor the stack readings and the start-up in one file, and each
// pair of the two what is truly both (processor.hpp); the unit tests link a
// scripted fake instead. Nothing above this header includes an OS header or
// spells an instruction.
#pragma once

#include "platform/codes.hpp"

#include <cstdint>

// The program that the process entry starts, once, with a zero frame link,
// so that every frame walk ends at it. Defined above the platform; it never
// returns.
extern "C" [[noreturn]] void game_main();

namespace platform {

// An OS handle as the runtime stores it: a descriptor number on POSIX, a
// HANDLE on Windows. It is kept without any test of its validity.
using handle = std::intptr_t;

enum std_handle_id : std::int32_t {
    std_input_handle = -10,
    std_output_handle = -11,
    std_error_handle = -12,
};

handle get_std_handle(std_handle_id which);

// One synchronous read of up to `size` bytes. False on failure, with the cause
// kept for get_last_error; `count` is 0 at end of input or on failure.
bool read_file(handle source, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& count);

// One synchronous write. False on failure, with the cause kept for
// get_last_error; `written` is the number of bytes the OS took.
bool write_file(handle target, const std::uint8_t* bytes, std::uint32_t size,
                std::uint32_t& written);

// The Windows error code of the last failed read_file or write_file.
std::uint32_t get_last_error();

// True only when `target` is a console.
bool get_console_mode(handle target);

std::uint32_t get_console_output_cp();

// The environment entry that the UTF-8 console gives a game it starts on the
// player's terminal.
inline constexpr char utf8_terminal_entry[] = "TYRYMBUM_TERMINAL=UTF-8";

// True when the process was started with the environment entry
// utf8_terminal_entry and `target` is a terminal (get_console_mode),
// which is asked only then: every byte written there goes out as its code
// page 866 character in UTF-8, and what is read there is typed in UTF-8.
// Linux only (a build with TYRYMBUM_UTF8_TERMINALS).
bool utf8_terminal(handle target);

[[noreturn]] void exit_process(std::uint32_t status);

// Where a routine stands in its frame: the code address it is at, its stack
// pointer and its frame pointer; and, on a processor whose calls leave the
// return address in a register, that register (0 where a call pushes it).
struct frame_cursor {
    std::uintptr_t pc;
    std::uintptr_t sp;
    std::uintptr_t fp;
    std::uintptr_t link;
};

// Moves `cursor` out of its routine into the caller: pc becomes the return
// address into the caller, sp and fp the caller's. Reads the stack only
// between `floor` and `top`, and only above the cursor's own stack pointer,
// so that each step leads outward; false when the caller cannot be found so.
// A cursor that stands at address 0 (a call through a null pointer) is stepped
// as a routine that has not begun: the return address into the caller is
// where the processor's call left it, on top of the stack or in `link`.
bool unwind_frame(frame_cursor& cursor, std::uintptr_t floor, std::uintptr_t top);

// Where the routine that calls this stands: `at.pc` is the return address of
// this call, `at.sp` and `at.fp` its stack and frame pointers there.
void caller_position(frame_cursor& at);

// A processor or OS fault as the runtime's filter sees it, whatever the
// platform: the Windows exception code (POSIX signals are translated to the
// code of the same meaning), and the faulting instruction with the stack and
// frame pointers at the fault. No stack below `at.sp` is read after a fault.
struct fault_record {
    std::uint32_t code;
    frame_cursor at;
    bool prefetch; // an access violation raised by a prefetch instruction
    // Set by a filter that takes the fault over: the routine the thread goes
    // on with. Null: the thread resumes at the faulting instruction.
    void (*continue_at)();
};

enum filter_result : std::int32_t {
    exception_continue_search = 0,
    exception_continue_execution = -1,
};

using exception_filter = filter_result (*)(fault_record& fault);

// Installs `filter` for every fault that nothing else handles; null removes
// it, so that faults get the platform's default handling again.
void set_unhandled_exception_filter(exception_filter filter);

// The highest address of the current thread's stack.
std::uintptr_t thread_stack_top();

} // namespace platform
