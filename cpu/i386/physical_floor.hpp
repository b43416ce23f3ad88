/* The bench's physical floor on Linux i386 (bench/physical_floor.cpp): its
 * entry, and its system calls made through the kernel's own entry that the
 * auxiliary vector names (what the C library's write uses), or `int $0x80`
 * where it names none, by the numbers of the game's pair. */
#pragma once

#include "linux_calls.hpp"

enum : long {
    call_read = platform::linux_calls::read,
    call_write = platform::linux_calls::write,
    call_exit_group = platform::linux_calls::exit_group,
    auxv_kernel_entry = 32,
};

__asm__(".text\n"
        "trap_entry:\n"
        "    int $0x80\n"
        "    ret\n"
        ".globl _start\n"
        "_start:\n"
        "    xor %ebp, %ebp\n"
        "    mov %esp, %eax\n"
        "    and $-16, %esp\n"
        "    sub $12, %esp\n"
        "    push %eax\n"
        "    call floor_main\n");

extern "C" const char trap_entry[];
static const void* kernel_entry = trap_entry;

static long system_call(long number, long first, const void* second, unsigned long third) {
    long result;
    __asm__ volatile("call *%[entry]"
                     : "=a"(result)
                     : "0"(number), "b"(first), "c"(second), "d"(third), [entry] "m"(kernel_entry)
                     : "memory");
    return result;
}

/* Past the arguments and the environment lie the auxiliary vector's pairs. */
static void find_kernel_entry(long* stack) {
    long* word = stack + stack[0] + 2;
    while (*word != 0) {
        ++word;
    }
    for (++word; word[0] != 0; word += 2) {
        if (word[0] == auxv_kernel_entry) {
            kernel_entry = (const void*)word[1];
        }
    }
}
