// Linux on x86-64: the system call numbers and the syscall instruction
// (number in RAX, arguments in RDI, RSI, RDX, R10; RCX and R11 lost).
#pragma once

namespace platform::linux_calls {

enum number : long {
    read = 0,
    write = 1,
    rt_sigaction = 13,
    rt_sigprocmask = 14,
    rt_sigreturn = 15,
    ioctl = 16,
    getpid = 39,
    execve = 59,
    sigaltstack = 131,
    gettid = 186,
    exit_group = 231,
    tgkill = 234,
    openat = 257,
    readlinkat = 267,
    faccessat = 269,
    ppoll = 271,
    prlimit64 = 302,
};

constexpr unsigned long get_terminal_attributes = 0x5401; // TCGETS

[[gnu::always_inline]] inline long call(long number, long first = 0, long second = 0,
                                        long third = 0) {
    asm volatile("syscall"
                 : "+a"(number)
                 : "D"(first), "S"(second), "d"(third)
                 : "rcx", "r11", "memory");
    return number;
}

[[gnu::always_inline]] inline long call(long number, long first, long second, long third,
                                        long fourth) {
    register long fourth_argument asm("r10") = fourth;
    asm volatile("syscall"
                 : "+a"(number)
                 : "D"(first), "S"(second), "d"(third), "r"(fourth_argument)
                 : "rcx", "r11", "memory");
    return number;
}

} // namespace platform::linux_calls
