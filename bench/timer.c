/* Times programs side by side:
 *   timer ROUNDS CORE INPUT OUTPUT PROGRAM [ARG...] [-- PROGRAM [ARG...]]...
 * Each round runs every program once, in an order shuffled afresh each
 * round, so that no program always follows the same one (a program's time
 * depends on what ran before it on the core: its caches, its predictors).
 * The orders come from the seed in TYRYMBUM_BENCH_SEED (a number; 1 when
 * unset): the same seed, the same orders. Standard input is INPUT, standard
 * output OUTPUT: "null" for /dev/null, "pipe" for a pipe that the timer
 * drains, or else a file made empty before each run. Programs run pinned to
 * CORE; the timer itself, and so a pipe's reader, on the next core where
 * there is one. For each run it prints a line
 *   ROUND PROGRAM WHOLE FIRST
 * (program numbered from 0 in the order given, times in nanoseconds from
 * just before the fork: WHOLE to the program's end and, for a pipe, to the
 * end of its output; FIRST to the first byte of output, or -1 but for a
 * pipe). A run that does not exit with status 0 ends the timer with 1. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { most_programs = 16 };

/* The generator of the rounds' orders (xorshift64*): the same seed gives
 * the same orders, on any machine. */
static unsigned long long state;
static unsigned long long next_random(void) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ULL;
}

static long long now(void) {
    struct timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return time.tv_sec * 1000000000LL + time.tv_nsec;
}

static int pin(int core) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(core, &cores);
    return sched_setaffinity(0, sizeof cores, &cores);
}

static void fail(const char* what) {
    perror(what);
    exit(1);
}

/* Runs the program once; gives its times through whole and first. */
static void run(char** program, int core, const char* input, const char* output, long long* whole,
                long long* first) {
    int from = open(input, O_RDONLY);
    int pipe_ends[2] = {-1, -1};
    int to;
    if (strcmp(output, "pipe") == 0) {
        if (pipe(pipe_ends) != 0) {
            fail("pipe");
        }
        to = pipe_ends[1];
    } else {
        to = open(strcmp(output, "null") == 0 ? "/dev/null" : output, O_WRONLY | O_CREAT | O_TRUNC,
                  0644);
    }
    if (from < 0 || to < 0) {
        fail(from < 0 ? input : output);
    }
    long long start = now();
    pid_t child = fork();
    if (child == 0) {
        if (pin(core) != 0 || dup2(from, 0) < 0 || dup2(to, 1) < 0) {
            _exit(126);
        }
        if (pipe_ends[0] >= 0) {
            close(pipe_ends[0]);
        }
        execvp(program[0], program);
        _exit(127);
    }
    if (child < 0) {
        fail("fork");
    }
    *first = -1;
    if (pipe_ends[0] >= 0) {
        static char drained[65536];
        close(pipe_ends[1]);
        for (ssize_t got; (got = read(pipe_ends[0], drained, sizeof drained)) != 0;) {
            if (got > 0 && *first < 0) {
                *first = now() - start;
            }
        }
        close(pipe_ends[0]);
    } else {
        close(to);
    }
    int status;
    if (waitpid(child, &status, 0) != child) {
        fail("waitpid");
    }
    *whole = now() - start;
    close(from);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "timer: %s ended with status %d\n", program[0], status);
        exit(1);
    }
}

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: timer ROUNDS CORE INPUT OUTPUT PROGRAM [ARG...] [-- PROGRAM...]\n");
        return 2;
    }
    int rounds = atoi(argv[1]);
    int core = atoi(argv[2]);
    char** programs[most_programs];
    int count = 0;
    programs[count++] = argv + 5;
    for (int i = 5; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            argv[i] = NULL;
            if (count == most_programs || i + 1 == argc) {
                fprintf(stderr, "timer: 1 to %d programs\n", most_programs);
                return 2;
            }
            programs[count++] = argv + i + 1;
        }
    }
    const char* seed = getenv("TYRYMBUM_BENCH_SEED");
    state = seed != NULL && *seed != '\0' ? strtoull(seed, NULL, 10) : 1;
    state = state != 0 ? state : 1; /* xorshift stays at 0 */
    int order[most_programs];
    for (int i = 0; i < count; ++i) {
        order[i] = i;
    }
    /* On a machine of one core the timer shares it. */
    (void)pin(core + 1);
    for (int round = 0; round < rounds; ++round) {
        /* Fisher and Yates's shuffle; the bias of the modulo is below 2^-59. */
        for (int i = count - 1; i > 0; --i) {
            int j = (int)(next_random() % (unsigned long long)(i + 1));
            int swapped = order[i];
            order[i] = order[j];
            order[j] = swapped;
        }
        for (int turn = 0; turn < count; ++turn) {
            int which = order[turn];
            long long whole, first;
            run(programs[which], core, argv[3], argv[4], &whole, &first);
            printf("%d %d %lld %lld\n", round, which, whole, first);
        }
    }
    return 0;
}
