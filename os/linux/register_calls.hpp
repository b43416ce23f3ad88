// The system call of a processor whose kernel takes the call's number and its
// arguments in registers and gives the result in the first argument's
// register: both forms of a pair's `call` (up to three arguments, and four),
// made from the instruction and the registers' names, for a pair's
// linux_calls.hpp to write inside its namespace platform::linux_calls.
#pragma once

// Each form pins its values to the named registers through register variables and runs the
// instruction once. The first argument and the result share one variable, hence the read-write
// "+r": in call(n, 1, p, 5), that register holds 1 going in and the kernel's result coming out.
// Only that register and memory are declared as changed, so the macro fits only a kernel that
// preserves every other register, the number's included. The memory clobber makes the compiler
// finish pending stores before the call and reload afterwards, since the kernel may reach buffers
// through pointers passed as plain longs; volatile keeps a call whose result is ignored.
#define TYRYMBUM_REGISTER_SYSTEM_CALLS(instruction, number_in, first_in, second_in, third_in,      \
                                       fourth_in)                                                  \
    [[gnu::always_inline]] inline long call(long number, long first = 0, long second = 0,          \
                                            long third = 0) {                                      \
        register long number_register asm(number_in) = number;                                     \
        register long result asm(first_in) = first;                                                \
        register long second_argument asm(second_in) = second;                                     \
        register long third_argument asm(third_in) = third;                                        \
        asm volatile(instruction                                                                   \
                     : "+r"(result)                                                                \
                     : "r"(number_register), "r"(second_argument), "r"(third_argument)             \
                     : "memory");                                                                  \
        return result;                                                                             \
    }                                                                                              \
                                                                                                   \
    [[gnu::always_inline]] inline long call(long number, long first, long second, long third,      \
                                            long fourth) {                                         \
        register long number_register asm(number_in) = number;                                     \
        register long result asm(first_in) = first;                                                \
        register long second_argument asm(second_in) = second;                                     \
        register long third_argument asm(third_in) = third;                                        \
        register long fourth_argument asm(fourth_in) = fourth;                                     \
        asm volatile(instruction                                                                   \
                     : "+r"(result)                                                                \
                     : "r"(number_register), "r"(second_argument), "r"(third_argument),            \
                       "r"(fourth_argument)                                                        \
                     : "memory");                                                                  \
        return result;                                                                             \
    }
