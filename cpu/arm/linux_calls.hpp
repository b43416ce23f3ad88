// Linux on 32-bit ARM (the EABI): the system call numbers and the svc
// instruction (number in r7, arguments from r0, the result in r0).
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
    gettid = 224,
    exit_group = 248,
    tgkill = 268,
    openat = 322,
    readlinkat = 332,
    faccessat = 334,
    ppoll = 336,
    prlimit64 = 369,
};

constexpr unsigned long get_terminal_attributes = 0x5401; // TCGETS

TYRYMBUM_REGISTER_SYSTEM_CALLS("svc #0", "r7", "r0", "r1", "r2", "r3")

} // namespace platform::linux_calls
