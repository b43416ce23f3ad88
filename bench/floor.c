/* The C-library floor: the session's reads and writes through the C
 * library's read and write, a dynamic program like the game. */
#include <unistd.h>

#include "floor_play.h"

static long floor_read(void* buffer, unsigned long size) {
    return read(0, buffer, size);
}

static long floor_write(const char* bytes, unsigned long size) {
    return write(1, bytes, size);
}

int main(void) {
    return floor_play();
}
