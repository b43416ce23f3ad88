// Linux on 64-bit ARM: the generic table's system call numbers and the svc
// instruction (number in x8, arguments from x0, the result in x0).
#pragma once

#include "os/linux/generic_calls.hpp"

namespace platform::linux_calls {

constexpr bool action_has_restorer = true;

inline long call(long number, long first = 0, long second = 0, long third = 0) {
    register long number_register asm("x8") = number;
    register long result asm("x0") = first;
    register long second_argument asm("x1") = second;
    register long third_argument asm("x2") = third;
    asm volatile("svc #0"
                 : "+r"(result)
                 : "r"(number_register), "r"(second_argument), "r"(third_argument)
                 : "memory");
    return result;
}

inline long call(long number, long first, long second, long third, long fourth) {
    register long number_register asm("x8") = number;
    register long result asm("x0") = first;
    register long second_argument asm("x1") = second;
    register long third_argument asm("x2") = third;
    register long fourth_argument asm("x3") = fourth;
    asm volatile("svc #0"
                 : "+r"(result)
                 : "r"(number_register), "r"(second_argument), "r"(third_argument),
                   "r"(fourth_argument)
                 : "memory");
    return result;
}

} // namespace platform::linux_calls
