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
    kill = 37,
    ioctl = 54,
    wait4 = 114,
    clone = 120,
    getpgid = 132,
    rt_sigreturn = 173,
    rt_sigaction = 174,
    rt_sigprocmask = 175,
    sigaltstack = 186,
    gettid = 224,
    exit_group = 248,
    clock_gettime = 263,
    tgkill = 268,
    openat = 322,
    readlinkat = 332,
    faccessat = 334,
    ppoll = 336,
    pipe2 = 359,
    prlimit64 = 369,
};

// clone takes the child's flags first (and its stack second).
constexpr bool clone_takes_stack_first = false;

TYRYMBUM_REGISTER_SYSTEM_CALLS("svc #0", "r7", "r0", "r1", "r2", "r3")

} // namespace platform::linux_calls
