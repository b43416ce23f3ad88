/* The floor for the long session: the same reads and writes as the game and
 * nothing else. It reads standard input in 256-byte reads to its end, then
 * writes the game's recorded output one line a write. */
#include <fcntl.h>
#include <stddef.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    char buffer[256];
    struct stat info;
    int transcript = argc > 1 ? open(argv[1], O_RDONLY) : -1;
    if (transcript < 0 || fstat(transcript, &info) != 0) {
        return 2;
    }
    const char* lines = mmap(NULL, (size_t)info.st_size, PROT_READ, MAP_PRIVATE, transcript, 0);
    if (lines == MAP_FAILED) {
        return 2;
    }
    while (read(0, buffer, sizeof buffer) > 0) {
    }
    const char* end = lines + info.st_size;
    for (const char* start = lines; start < end;) {
        const char* line_feed = memchr(start, '\n', (size_t)(end - start));
        const char* next = line_feed != NULL ? line_feed + 1 : end;
        if (write(1, start, (size_t)(next - start)) < 0) {
            return 1;
        }
        start = next;
    }
    return 0;
}
