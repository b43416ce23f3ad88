/* Plays a session file into a program on a pseudo-terminal, as a player's
 * terminal would, and reads everything the program shows until it ends:
 *   pty_session session program
 * The terminal is in its usual cooked mode, without echo (which a terminal
 * drops when its output is full, so the lines shown would vary); once the program has shown its
 * first bytes (so that it has set its terminal up), the session is typed as
 * fast as the terminal takes it, then Ctrl+D ends the input. Prints the time from
 * the start to the program's end in nanoseconds, the lines shown, and the
 * processor time (user and system) of the program and of the processes it
 * waited for, in nanoseconds.
 *   pty_session session program steps
 * types the session a line at a time, as a player does: each line once the
 * answer to the one before has been shown in full (no byte for 5 ms), and
 * prints the median time from a line typed to the first byte of its answer
 * in nanoseconds, the lines typed, and the resident memory at its highest
 * (VmHWM, in KiB) of the program and of its first child (0 if it has none),
 * read once the session is typed, while the program still runs. */
#define _GNU_SOURCE
#include "pseudo_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static long long now_ns(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static char shown[65536];

/* Reads what the program shows until nothing comes for `quiet_ms`; 0 once
 * the program's side has closed. */
static int drain(int master, int quiet_ms) {
    for (;;) {
        struct pollfd ready = {master, POLLIN, 0};
        const int count = poll(&ready, 1, quiet_ms);
        if (count == 0) {
            return 1;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        const ssize_t got = count < 0 ? -1 : read(master, shown, sizeof shown);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            return 0;
        }
    }
}

/* The VmHWM line of a process's status, in KiB; 0 if it cannot be read. */
static long highest_resident(long process) {
    char name[64];
    snprintf(name, sizeof name, "/proc/%ld/status", process);
    FILE* status = fopen(name, "r");
    long kib = 0;
    char line[256];
    while (status != NULL && fgets(line, sizeof line, status) != NULL) {
        if (sscanf(line, "VmHWM: %ld kB", &kib) == 1) {
            break;
        }
    }
    if (status != NULL) {
        fclose(status);
    }
    return kib;
}

/* The first child of a process, or 0. */
static long first_child(long process) {
    char name[64];
    snprintf(name, sizeof name, "/proc/%ld/task/%ld/children", process, process);
    FILE* children = fopen(name, "r");
    long child = 0;
    if (children != NULL) {
        if (fscanf(children, "%ld", &child) != 1) {
            child = 0;
        }
        fclose(children);
    }
    return child;
}

static int by_value(const void* left, const void* right) {
    const long long a = *(const long long*)left;
    const long long b = *(const long long*)right;
    return (a > b) - (a < b);
}

/* The session typed line by line; the median time to each answer's first
 * byte. */
static int type_in_steps(int master, const char* typed, size_t length, pid_t program) {
    static long long latency[1 << 16];
    size_t steps = 0;
    /* The opening, in full. */
    struct pollfd first = {master, POLLIN, 0};
    poll(&first, 1, 5000);
    drain(master, 50);
    size_t at = 0;
    while (at < length && steps < sizeof latency / sizeof latency[0]) {
        const char* end = memchr(typed + at, '\n', length - at);
        const size_t line = end != NULL ? (size_t)(end - (typed + at)) + 1 : length - at;
        const long long typed_at = now_ns();
        for (size_t written = 0; written < line;) {
            const ssize_t put = write(master, typed + at + written, line - written);
            if (put > 0) {
                written += (size_t)put;
            }
        }
        at += line;
        struct pollfd answer = {master, POLLIN, 0};
        if (poll(&answer, 1, 5000) != 1 || read(master, shown, sizeof shown) <= 0) {
            fprintf(stderr, "pty_session: no answer to line %zu\n", steps + 1);
            return 2;
        }
        latency[steps++] = now_ns() - typed_at;
        if (!drain(master, 5)) {
            break;
        }
    }
    const long child = first_child(program);
    const long program_kib = highest_resident(program);
    const long child_kib = child != 0 ? highest_resident(child) : 0;
    const char end_of_input = 4;
    if (write(master, &end_of_input, 1) == 1) {
        while (drain(master, 1000)) {
        }
    }
    int status = 0;
    waitpid(program, &status, 0);
    qsort(latency, steps, sizeof latency[0], by_value);
    printf("%lld %zu %ld %ld\n", steps > 0 ? latency[steps / 2] : 0, steps, program_kib, child_kib);
    return 0;
}

int main(int argc, char** argv) {
    struct stat info;
    const int stepwise = argc == 4 && strcmp(argv[3], "steps") == 0;
    int session = argc == 3 || stepwise ? open(argv[1], O_RDONLY) : -1;
    if (session < 0 || fstat(session, &info) != 0) {
        fprintf(stderr, "usage: pty_session session program [steps]\n");
        return 2;
    }
    /* An empty session types nothing but the end of input. */
    const char* typed = info.st_size == 0
                            ? ""
                            : mmap(NULL, (size_t)info.st_size, PROT_READ, MAP_PRIVATE, session, 0);
    const int master = open_quiet_terminal();
    if (typed == MAP_FAILED || master < 0) {
        perror("pty_session");
        return 2;
    }
    struct winsize size = {40, 100, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    const long long start = now_ns();
    const pid_t program = start_on(master, argv[2]);
    fcntl(master, F_SETFL, O_NONBLOCK | fcntl(master, F_GETFL));
    if (stepwise) {
        return type_in_steps(master, typed, (size_t)info.st_size, program);
    }
    const char end_of_input = 4;
    size_t at = 0;
    const size_t length = (size_t)info.st_size;
    int ended_input = 0;
    int started = 0;
    long long lines = 0;
    for (;;) {
        struct pollfd ready = {master, POLLIN, 0};
        if (started && !ended_input) {
            ready.events |= POLLOUT;
        }
        if (poll(&ready, 1, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 2;
        }
        if (ready.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = read(master, shown, sizeof shown);
            if (got > 0) {
                started = 1;
                for (ssize_t i = 0; i < got; ++i) {
                    lines += shown[i] == '\n';
                }
            } else if (got == 0 || errno != EAGAIN) {
                break;
            }
        }
        if (!ended_input && (ready.revents & POLLOUT)) {
            if (at < length) {
                const ssize_t written = write(master, typed + at, length - at);
                if (written > 0) {
                    at += (size_t)written;
                }
            } else if (write(master, &end_of_input, 1) == 1) {
                ended_input = 1;
            }
        }
    }
    int status = 0;
    struct rusage usage;
    wait4(program, &status, 0, &usage);
    const long long elapsed = now_ns() - start;
    const long long processor =
        ((long long)usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000000LL +
        ((long long)usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000LL;
    printf("%lld %lld %lld\n", elapsed, lines, processor);
    return 0;
}
