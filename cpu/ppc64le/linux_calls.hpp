// Linux on 64-bit POWER: the system call numbers and the sc instruction
// (number in r0, arguments from r3, the result in r3). The kernel says a
// failure by the summary-overflow bit of condition field 0, with the errno,
// positive, as the result: `call` gives it negated, as the other processors'
// kernels do. A call may change r0, r4 to r12, the count register and
// condition field 0.
#pragma once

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
    rt_sigreturn = 172,
    rt_sigaction = 173,
    rt_sigprocmask = 174,
    sigaltstack = 185,
    gettid = 207,
    exit_group = 234,
    clock_gettime = 246,
    tgkill = 250,
    ppoll = 281,
    openat = 286,
    readlinkat = 296,
    faccessat = 298,
    pipe2 = 317,
    prlimit64 = 325,
};

// clone takes the child's flags first (and its stack second).
constexpr bool clone_takes_stack_first = false;

[[gnu::always_inline]] inline long call(long number, long first = 0, long second = 0,
                                        long third = 0) {
    register long number_register asm("r0") = number;
    register long result asm("r3") = first;
    register long second_argument asm("r4") = second;
    register long third_argument asm("r5") = third;
    asm volatile("sc\n\t"
                 "bns+ 1f\n\t"
                 "neg 3, 3\n"
                 "1:"
                 : "+r"(number_register), "+r"(result), "+r"(second_argument), "+r"(third_argument)
                 :
                 : "r6", "r7", "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "memory");
    return result;
}

[[gnu::always_inline]] inline long call(long number, long first, long second, long third,
                                        long fourth) {
    register long number_register asm("r0") = number;
    register long result asm("r3") = first;
    register long second_argument asm("r4") = second;
    register long third_argument asm("r5") = third;
    register long fourth_argument asm("r6") = fourth;
    asm volatile("sc\n\t"
                 "bns+ 1f\n\t"
                 "neg 3, 3\n"
                 "1:"
                 : "+r"(number_register), "+r"(result), "+r"(second_argument), "+r"(third_argument),
                   "+r"(fourth_argument)
                 :
                 : "r7", "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "memory");
    return result;
}

} // namespace platform::linux_calls
