// The system call numbers of Linux's generic table, which the processors
// added to Linux after it was made share: a pair's linux_calls.hpp for such
// a processor takes them from here.
#pragma once

namespace platform::linux_calls {

enum generic_number : long {
    ioctl = 29,
    faccessat = 48,
    openat = 56,
    pipe2 = 59,
    read = 63,
    write = 64,
    ppoll = 73,
    readlinkat = 78,
    exit_group = 94,
    clock_gettime = 113,
    kill = 129,
    tgkill = 131,
    sigaltstack = 132,
    rt_sigaction = 134,
    rt_sigprocmask = 135,
    rt_sigreturn = 139,
    getpgid = 155,
    getpid = 172,
    gettid = 178,
    clone = 220,
    execve = 221,
    wait4 = 260,
    prlimit64 = 261,
};

// clone takes the child's flags first (and its stack second).
constexpr bool clone_takes_stack_first = false;

} // namespace platform::linux_calls
