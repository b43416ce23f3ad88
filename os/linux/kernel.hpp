// Every system call that the Linux platform files and the UTF-8 console
// make, one function each, in the kernel's own terms: the result, or the
// negated errno of a failure.
// The set is chosen at the link: os/linux/kernel.cpp makes each call with the
// processor's system call instruction (cpu/<processor>/linux_calls.hpp),
// os/linux/libc_kernel.cpp through the C library where the game is linked
// with it, and a unit test links a scripted kernel in its place
// (tests/support/scripted_kernel.cpp), so that every rule of the platform
// files over the calls' results is tested without a real descriptor.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>

namespace platform::kernel {

long read(handle source, std::uint8_t* buffer, std::uint32_t size);
long write(handle target, const std::uint8_t* bytes, std::uint32_t size);

// Waits with no time limit until `descriptor` is ready for `events` (poll's
// POLLIN, POLLOUT): ppoll over that one descriptor.
long wait(int descriptor, short events);

// Reads the terminal attributes of `descriptor` into `attributes` (room for
// the kernel's termios, linux_terminal.hpp's settings): 0 only for a
// terminal.
long terminal_attributes(int descriptor, void* attributes);

// ioctl: a device's `request` (of linux_terminal.hpp, for a terminal) with
// the address of the request's record.
long control(int descriptor, unsigned long request, void* record);

// Files and descriptors: pipe2; readlinkat from the working folder (the
// link's text, not ended by a NUL, and its length), faccessat from it
// (access's mode).
long make_pipe(int ends[2], int flags);
long read_link(const char* path, char* text, std::uint32_t size);
long access(const char* path, int mode);

// ppoll's record of one descriptor: the events waited for, and those that
// came.
struct poll_record {
    int descriptor;
    short events;
    short answer;
};

// Waits until one of `count` records is ready, at most `timeout_ms`
// milliseconds (none while negative): ppoll, with the mask as it is.
long poll(poll_record* records, std::uint32_t count, long timeout_ms);

// CLOCK_MONOTONIC's time in milliseconds (or the negated errno).
long long monotonic_ms();

// Processes: a child that is a copy of this process (clone with SIGCHLD at
// its end, as fork), which gets 0 and its parent the child's id; execve;
// wait4 with no resource record; kill; getpgid; prlimit64 setting both
// limits of a resource.
long fork();
long execute(const char* path, char* const* arguments, char* const* environment);
long wait_for(long process, int* status, int options);
long kill(long process, int signal_number);
long process_group(long process);
long set_limit(int resource, std::uint64_t limit);

[[noreturn]] void exit_group(int status);

// The kernel's signal set: one bit per signal, signal n at bit n - 1.
using signal_set = std::uint64_t;

constexpr signal_set signal_bit(int signal_number) {
    return signal_set{1} << (signal_number - 1);
}

// The handler values of the default action and of ignoring a signal.
constexpr std::uintptr_t default_action = 0;
constexpr std::uintptr_t ignore_signal = 1;

// A signal's action: `handler` is a routine or one of the two values above;
// a routine is given the siginfo_t and the ucontext_t (SA_SIGINFO), which a
// fault handler reads, and a fault handler runs on the signal stack
// (SA_ONSTACK); `blocked` the signals blocked while it runs.
struct signal_action {
    std::uintptr_t handler;
    bool fault_handler;
    signal_set blocked;
};

long set_signal_action(int signal_number, const signal_action& action);

// sigaltstack: the stack that a handler with SA_ONSTACK runs on.
long set_signal_stack(void* base, std::uintptr_t size);

// The handler value (a routine, or one of the two above) that a signal has
// now.
long signal_handler(int signal_number, std::uintptr_t& handler);

// The mask changed; the signals blocked before into `before`, if given.
long block_signals(signal_set signals);
long unblock_signals(signal_set signals, signal_set* before = nullptr);
long set_blocked_signals(signal_set signals, signal_set* before = nullptr);
// The signals blocked now.
long blocked_signals(signal_set& signals);

// The ids of the process and of the calling thread, and a signal sent to a
// thread (tgkill), as a raise does.
long process_id();
long thread_id();
long send_signal(long process, long thread, int signal_number);

} // namespace platform::kernel
