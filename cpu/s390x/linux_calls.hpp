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
    kill = 37,
    ioctl = 54,
    wait4 = 114,
    clone = 120,
    getpgid = 132,
    rt_sigreturn = 173,
    rt_sigaction = 174,
    rt_sigprocmask = 175,
    sigaltstack = 186,
    gettid = 236,
    tgkill = 241,
    exit_group = 248,
    clock_gettime = 260,
    openat = 288,
    readlinkat = 298,
    faccessat = 300,
    ppoll = 302,
    pipe2 = 325,
    prlimit64 = 334,
};

// clone takes the child's stack first and its flags second, where the
// other processors' kernels take the flags first.
constexpr bool clone_takes_stack_first = true;

TYRYMBUM_REGISTER_SYSTEM_CALLS("svc 0", "r1", "r2", "r3", "r4", "r5")

} // namespace platform::linux_calls
