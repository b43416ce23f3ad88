// Linux on IBM Z: the system call numbers and the svc instruction (number
// in r1, arguments from r2, the result in r2).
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
    gettid = 236,
    tgkill = 241,
    exit_group = 248,
    ppoll = 302,
};

constexpr unsigned long get_terminal_attributes = 0x5401; // TCGETS
constexpr bool action_has_restorer = true;

inline long call(long number, long first = 0, long second = 0, long third = 0) {
    register long number_register asm("r1") = number;
    register long result asm("r2") = first;
    register long second_argument asm("r3") = second;
    register long third_argument asm("r4") = third;
    asm volatile("svc 0"
                 : "+r"(result)
                 : "r"(number_register), "r"(second_argument), "r"(third_argument)
                 : "memory");
    return result;
}

inline long call(long number, long first, long second, long third, long fourth) {
    register long number_register asm("r1") = number;
    register long result asm("r2") = first;
    register long second_argument asm("r3") = second;
    register long third_argument asm("r4") = third;
    register long fourth_argument asm("r5") = fourth;
    asm volatile("svc 0"
                 : "+r"(result)
                 : "r"(number_register), "r"(second_argument), "r"(third_argument),
                   "r"(fourth_argument)
                 : "memory");
    return result;
}

} // namespace platform::linux_calls
