// Linux on 64-bit RISC-V: the generic table's system call numbers and the ecall
// instruction (number in a7, arguments from a0, the result in a0).
#pragma once

#include "os/linux/generic_calls.hpp"

namespace platform::linux_calls {

// Its kernel returns from a handler through its own routine: the sigaction
// has no restorer's place.
constexpr bool action_has_restorer = false;

inline long call(long number, long first = 0, long second = 0, long third = 0) {
    register long number_register asm("a7") = number;
    register long result asm("a0") = first;
    register long second_argument asm("a1") = second;
    register long third_argument asm("a2") = third;
    asm volatile("ecall"
                 : "+r"(result)
                 : "r"(number_register), "r"(second_argument), "r"(third_argument)
                 : "memory");
    return result;
}

inline long call(long number, long first, long second, long third, long fourth) {
    register long number_register asm("a7") = number;
    register long result asm("a0") = first;
    register long second_argument asm("a1") = second;
    register long third_argument asm("a2") = third;
    register long fourth_argument asm("a3") = fourth;
    asm volatile("ecall"
                 : "+r"(result)
                 : "r"(number_register), "r"(second_argument), "r"(third_argument),
                   "r"(fourth_argument)
                 : "memory");
    return result;
}

} // namespace platform::linux_calls
