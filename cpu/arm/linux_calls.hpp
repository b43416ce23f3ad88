// Linux on 32-bit ARM (the EABI): the system call numbers and the svc
// instruction (number in r7, arguments from r0, the result in r0).
#pragma once

namespace platform::linux_calls {

enum number : long {
    read = 3,
    write = 4,
    getpid = 20,
    ioctl = 54,
    rt_sigreturn = 173,
    rt_sigaction = 174,
    rt_sigprocmask = 175,
    sigaltstack = 186,
    gettid = 224,
    exit_group = 248,
    tgkill = 268,
    ppoll = 336,
};

constexpr unsigned long get_terminal_attributes = 0x5401; // TCGETS
constexpr bool action_has_restorer = true;

inline long call(long number, long first = 0, long second = 0, long third = 0) {
    register long number_register asm("r7") = number;
    register long result asm("r0") = first;
    register long second_argument asm("r1") = second;
    register long third_argument asm("r2") = third;
    asm volatile("svc #0"
                 : "+r"(result)
                 : "r"(number_register), "r"(second_argument), "r"(third_argument)
                 : "memory");
    return result;
}

inline long call(long number, long first, long second, long third, long fourth) {
    register long number_register asm("r7") = number;
    register long result asm("r0") = first;
    register long second_argument asm("r1") = second;
    register long third_argument asm("r2") = third;
    register long fourth_argument asm("r3") = fourth;
    asm volatile("svc #0"
                 : "+r"(result)
                 : "r"(number_register), "r"(second_argument), "r"(third_argument),
                   "r"(fourth_argument)
                 : "memory");
    return result;
}

} // namespace platform::linux_calls
