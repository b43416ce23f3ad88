// The system call numbers of Linux's generic table, which the processors
// added to Linux after it was made share: a pair's linux_calls.hpp for such
// a processor takes them from here.
#pragma once

namespace platform::linux_calls {

enum generic_number : long {
    ioctl = 29,
    faccessat = 48,
    openat = 56,
    read = 63,
    write = 64,
    ppoll = 73,
    readlinkat = 78,
    exit_group = 94,
    tgkill = 131,
    sigaltstack = 132,
    rt_sigaction = 134,
    rt_sigprocmask = 135,
    rt_sigreturn = 139,
    getpid = 172,
    gettid = 178,
    execve = 221,
    prlimit64 = 261,
};

// TCGETS, in the generic numbering of terminal requests.
constexpr unsigned long get_terminal_attributes = 0x5401;

} // namespace platform::linux_calls
