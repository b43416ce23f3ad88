// What a pair of Linux and a processor must define, besides the processor
// file's duties (platform/processor.hpp).
//
// Every pair: cpu/<processor>/linux.cpp, with the two routines of the
// namespace below.
//
// A pair with the program's own entry, which makes the game a program with
// no C library, static, that runs on any Linux (the build takes it where
// cpu/<processor>/linux_entry.cpp is there; without it, the game is linked
// with the C library and os/linux/libc_*.cpp make the same calls through it):
//   - cpu/<processor>/linux_calls.hpp: namespace platform::linux_calls with
//     the number of each system call that os/linux/kernel.cpp makes (read,
//     write, ppoll, ioctl, exit_group, rt_sigaction, sigaltstack,
//     rt_sigprocmask, getpid, gettid, tgkill) and of the five more that
//     the web runner's start makes on such a machine (execve, prlimit64,
//     openat, readlinkat, faccessat; see web/runner_start.cpp); for a
//     processor of Linux's generic table os/linux/generic_calls.hpp has them.
//     tests/faults/linux_call_numbers.cpp holds them against the kernel's
//     headers; the UTF-8 console's too (pipe2, clone, wait4, kill, getpgid,
//     clock_gettime), and clone_takes_stack_first, the order of clone's
//     first two arguments. Also `call`: the system call
//     instruction, with up to three arguments and with four, giving the
//     kernel's result, always inline where the instruction is made in place
//     (a signal that a call sends to its own thread then arrives at an
//     instruction of its caller, as the fault program needs);
//   - cpu/<processor>/linux_entry.cpp: `_start`, in assembly, which calls
//     linux_start below, and signal_restorer;
//   - only where its kernel lays out the sigaction, the signal set, stack_t
//     or their constants otherwise than os/linux/generic/linux_signals.hpp
//     (the restorer's place included): cpu/<processor>/linux_signals.hpp,
//     made of os/linux/kernel_signals.hpp with what differs declared in its
//     place. tests/faults/linux_signal_layouts.cpp holds either against the
//     kernel's headers;
//   - only where its kernel lays out the terminal's settings, flags, keys or
//     requests otherwise than os/linux/generic/linux_terminal.hpp:
//     cpu/<processor>/linux_terminal.hpp, every name of that file with the
//     processor's values (tests/faults/linux_terminal_layouts.cpp).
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

// The routine that a signal handler returns to, which makes the
// rt_sigreturn system call; null where the kernel provides its own.
extern void (*const signal_restorer)();

} // namespace platform::processor

// What `_start` calls, with the stack pointer the kernel started the process
// with (pointing at argc, then argv, the environment and the auxiliary
// vector), the stack aligned as a call expects and the frame pointer 0.
// Defined in os/linux/start.cpp; it never returns.
extern "C" [[noreturn]] void linux_start(std::uintptr_t* initial_stack);

// For a routine that only assembly calls, which the link-time optimiser does
// not read: it is kept, under its own name.
#if defined(__clang__)
#define CALLED_FROM_ASSEMBLY gnu::used
#else
#define CALLED_FROM_ASSEMBLY gnu::used, gnu::externally_visible
#endif

namespace platform {

// The value of entry `type` in the auxiliary vector above `initial_stack`, 0
// where it has none (for an entry that needs one more, e.g. AT_SYSINFO).
std::uintptr_t auxiliary_value(const std::uintptr_t* initial_stack, std::uintptr_t type);

} // namespace platform
