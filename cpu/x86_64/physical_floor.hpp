/* The bench's physical floor on Linux x86-64 (bench/physical_floor.cpp): its
 * entry, and its system calls made by the `syscall` instruction, by the
 * numbers of the game's pair. */
#pragma once

#include "linux_calls.hpp"

enum : long {
    call_read = platform::linux_calls::read,
    call_write = platform::linux_calls::write,
    call_exit_group = platform::linux_calls::exit_group,
};

static long system_call(long number, long first, const void* second, unsigned long third) {
    long result;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "0"(number), "D"(first), "S"(second), "d"(third)
                     : "rcx", "r11", "memory");
    return result;
}

__asm__(".globl _start\n"
        "_start:\n"
        "    xor %ebp, %ebp\n"
        "    mov %rsp, %rdi\n"
        "    and $-16, %rsp\n"
        "    call floor_main\n");

static void find_kernel_entry(long* stack) {
    (void)stack;
}
