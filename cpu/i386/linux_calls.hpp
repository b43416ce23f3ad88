// Linux on 32-bit x86: the system call numbers, and the call through the
// kernel's own entry routine, which enters the kernel by the fastest way the
// processor offers (number in EAX, arguments in EBX, ECX, EDX, ESI; every
// other register kept). Its address is the auxiliary vector's AT_SYSINFO,
// taken by the process entry; until then, and where the vector names none,
// it is a routine of the program's own that takes the slow interrupt.
#pragma once

#include <cstdint>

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
    exit_group = 252,
    clock_gettime = 265,
    tgkill = 270,
    openat = 295,
    readlinkat = 305,
    faccessat = 307,
    ppoll = 309,
    pipe2 = 331,
    prlimit64 = 340,
};

// clone takes the child's flags first (and its stack second).
constexpr bool clone_takes_stack_first = false;

extern "C" std::uintptr_t linux_kernel_entry;

inline long call(long number, long first = 0, long second = 0, long third = 0) {
    asm volatile("call *%[entry]"
                 : "+a"(number)
                 : [entry] "m"(linux_kernel_entry), "b"(first), "c"(second), "d"(third)
                 : "memory");
    return number;
}

inline long call(long number, long first, long second, long third, long fourth) {
    asm volatile("call *%[entry]"
                 : "+a"(number)
                 : [entry] "m"(linux_kernel_entry), "b"(first), "c"(second), "d"(third), "S"(fourth)
                 : "memory");
    return number;
}

} // namespace platform::linux_calls
