/* Plays a session file into a program on a pseudo-terminal, as a player's
 * terminal would, and reads everything the program shows until it ends:
 *   pty_session session program
 * The terminal is in its usual cooked mode, without echo (which a terminal
 * drops when its output is full, so the lines shown would vary); once the program has shown its
 * first bytes (so that it has set its terminal up), the session is typed as
 * fast as the terminal takes it, then Ctrl+D ends the input. Prints the time from
 * the start to the program's end in nanoseconds, the lines shown, and the
 * processor time (user and system) of the program and of the processes it
 * waited for, in nanoseconds. */
#define _GNU_SOURCE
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

int main(int argc, char** argv) {
    struct stat info;
    int session = argc == 3 ? open(argv[1], O_RDONLY) : -1;
    if (session < 0 || fstat(session, &info) != 0) {
        fprintf(stderr, "usage: pty_session session program\n");
        return 2;
    }
    const char* typed = mmap(NULL, (size_t)info.st_size, PROT_READ, MAP_PRIVATE, session, 0);
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (typed == MAP_FAILED || master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        perror("pty_session");
        return 2;
    }
    struct termios settings;
    if (tcgetattr(master, &settings) == 0) {
        settings.c_lflag &= ~(tcflag_t)(ECHO | ECHONL);
        tcsetattr(master, TCSANOW, &settings);
    }
    struct winsize size = {40, 100, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    const char* slave_name = ptsname(master);
    const long long start = now_ns();
    const pid_t program = fork();
    if (program == 0) {
        setsid();
        int slave = open(slave_name, O_RDWR);
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(slave);
        close(master);
        execl(argv[2], argv[2], (char*)NULL);
        _exit(127);
    }
    fcntl(master, F_SETFL, O_NONBLOCK | fcntl(master, F_GETFL));
    const char end_of_input = 4;
    size_t at = 0;
    const size_t length = (size_t)info.st_size;
    int ended_input = 0;
    int started = 0;
    long long lines = 0;
    static char shown[65536];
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
