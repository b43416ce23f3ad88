/* The physical floor: a static program without the C library that makes
 * the session's reads and writes and nothing else, each system call inline,
 * made as the processor's own part has it, with the numbers of the game's
 * own Linux pair (linux_calls.hpp). */
#include "floor_play.h"

/* The processor's part (cpu/<processor>/physical_floor.hpp, found through
 * the include path that the bench gives, with the pair's linux_calls.hpp):
 * call_read, call_write and call_exit_group, system_call(), the entry
 * _start, which calls floor_main with the start-up stack, and
 * find_kernel_entry(). */
#include "physical_floor.hpp"

static long floor_read(void* buffer, unsigned long size) {
    return system_call(call_read, 0, buffer, size);
}

static long floor_write(const char* bytes, unsigned long size) {
    return system_call(call_write, 1, bytes, size);
}

extern "C" __attribute__((noreturn, used)) void floor_main(long* stack) {
    find_kernel_entry(stack);
    system_call(call_exit_group, floor_play(), 0, 0);
    __builtin_unreachable();
}
