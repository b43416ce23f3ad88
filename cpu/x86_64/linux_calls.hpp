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
    clone = 56,
    execve = 59,
    wait4 = 61,
    kill = 62,
    getpgid = 121,
    sigaltstack = 131,
    gettid = 186,
    clock_gettime = 228,
    exit_group = 231,
    tgkill = 234,
    openat = 257,
    readlinkat = 267,
    faccessat = 269,
    ppoll = 271,
    pipe2 = 293,
    prlimit64 = 302,
};

// clone takes the child's flags first (and its stack second).
constexpr bool clone_takes_stack_first = false;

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
