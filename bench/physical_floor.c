/* The physical floor: a static program without the C library that makes
 * the session's reads and writes and nothing else, each system call inline.
 * On x86-64 that is `syscall`; on i386 the call to the kernel's own entry
 * that it names in the auxiliary vector (what the C library's write uses),
 * or `int $0x80` where it names none. */
#include "floor_play.h"

#if defined(__x86_64__)

enum { call_read = 0, call_write = 1, call_exit_group = 231 };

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

#elif defined(__i386__)

enum { call_read = 3, call_write = 4, call_exit_group = 252, auxv_kernel_entry = 32 };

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

extern const char trap_entry[];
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

#else
#error "the physical floor knows x86-64 and i386"
#endif

static long floor_read(void* buffer, unsigned long size) {
    return system_call(call_read, 0, buffer, size);
}

static long floor_write(const char* bytes, unsigned long size) {
    return system_call(call_write, 1, bytes, size);
}

__attribute__((noreturn, used)) void floor_main(long* stack) {
    find_kernel_entry(stack);
    system_call(call_exit_group, floor_play(), 0, 0);
    __builtin_unreachable();
}
