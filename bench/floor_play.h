/* What both floors do: the session's reads and writes in the game's order,
 * each line written straight from the read-only data, with its line end
 * stored after it. The floor defines floor_read and floor_write. */
#ifndef FLOOR_PLAY_H
#define FLOOR_PLAY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
extern const uint32_t floor_table[]; /* offset and size of each line */
extern const uint16_t floor_ops[], floor_ops_end[];
extern const char floor_lines[];
#ifdef __cplusplus
}
#endif

enum { read_op = 0x8000 };

static long floor_read(void* buffer, unsigned long size);
static long floor_write(const char* bytes, unsigned long size);

/* 0 when every call did its whole work, 1 at the first that did not. */
static int floor_play(void) {
    static char buffer[read_op];
    for (const uint16_t* op = floor_ops; op != floor_ops_end; ++op) {
        unsigned value = *op;
        if (value & read_op) {
            if (floor_read(buffer, value - read_op) < 0) {
                return 1;
            }
        } else {
            const uint32_t* line = floor_table + 2 * value;
            if (floor_write(floor_lines + line[0], line[1]) != (long)line[1]) {
                return 1;
            }
        }
    }
    return 0;
}

#endif
