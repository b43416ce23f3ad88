/* The floor of a screen: the lines of a file written one write each, as the
 * game writes its lines, nothing read, nothing converted:
 *   cc -o screen_lines screen_lines.c; screen_lines FILE
 * On the bench's terminal, with the bare game's output in code page 866 and
 * the same text in UTF-8, the two give what the bytes of a UTF-8 screen cost
 * on their own, whoever writes them. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    struct stat info;
    const int file = argc == 2 ? open(argv[1], O_RDONLY) : -1;
    if (file < 0 || fstat(file, &info) != 0 || info.st_size == 0) {
        fprintf(stderr, "usage: screen_lines FILE (not empty)\n");
        return 2;
    }
    const char* text = mmap(NULL, (size_t)info.st_size, PROT_READ, MAP_PRIVATE, file, 0);
    if (text == MAP_FAILED) {
        perror("screen_lines");
        return 2;
    }
    const char* const end = text + info.st_size;
    while (text < end) {
        const char* line_end = memchr(text, '\n', (size_t)(end - text));
        line_end = line_end == NULL ? end : line_end + 1;
        if (write(1, text, (size_t)(line_end - text)) != line_end - text) {
            perror("screen_lines");
            return 1;
        }
        text = line_end;
    }
    return 0;
}
