// Linux on IBM Z: the system call numbers and the svc instruction (number
// in r1, arguments from r2, the result in r2).
#pragma once

#include "os/linux/register_calls.hpp"

namespace platform::linux_calls {

enum number : long {
    read = 3,
    write = 4,
    execve = 11,
    getpid = 20,
    ioctl = 54,
    rt_sigreturn = 173,
    rt_sigaction = 174,
    rt_sigprocmask = 175,
    sigaltstack = 186,
    gettid = 236,
    tgkill = 241,
    exit_group = 248,
    openat = 288,
    readlinkat = 298,
    faccessat = 300,
    ppoll = 302,
    prlimit64 = 334,
};

constexpr unsigned long get_terminal_attributes = 0x5401; // TCGETS

TYRYMBUM_REGISTER_SYSTEM_CALLS("svc 0", "r1", "r2", "r3", "r4", "r5")

} // namespace platform::linux_calls
