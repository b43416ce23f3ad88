/* Preloaded into the game while it plays a session from a file to a file:
 * before each read of standard input it notes, on descriptor 3, how many
 * bytes of output the game has written so far and how many it asks for.
 * With the transcript this gives the order of the game's reads and writes,
 * which the floors repeat. */
#define _GNU_SOURCE
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

ssize_t read(int descriptor, void* buffer, size_t size) {
    if (descriptor == 0) {
        dprintf(3, "%lld %zu\n", (long long)lseek(1, 0, SEEK_CUR), size);
    }
    return syscall(SYS_read, descriptor, buffer, size);
}
