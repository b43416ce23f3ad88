/* The floor of a relay between two terminals: a program run on a
 * pseudo-terminal of its own, the bytes copied both ways as they are,
 * nothing converted, no signal or job key handled:
 *   cc -DRELAYED='"program"' -o pty_relay pty_relay.c
 * (the program named when it is built, so that it starts as the program
 * under test does, with no argument and no shell between).
 * The terminal it runs on is made raw, the program's is left as a new one
 * is (cooked, echo off as the bench's own), and it ends when the program's
 * side closes. What a console of terminals costs over it is its own work;
 * what this costs over the program run directly is the second terminal. */
#define _GNU_SOURCE
#include "pseudo_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

/* What was read from one side and not yet written to the other. */
struct pending {
    char bytes[4096];
    ssize_t start;
    ssize_t end;
};

/* Writes what is pending, in one write (a terminal that takes less has no
 * room for more until poll says so); 0 once the other side has closed. */
static int hand_on(struct pending* pending, int to) {
    if (pending->start == pending->end) {
        return 1;
    }
    const ssize_t put =
        write(to, pending->bytes + pending->start, (size_t)(pending->end - pending->start));
    if (put < 0) {
        return errno == EAGAIN || errno == EINTR;
    }
    pending->start += put;
    return 1;
}

/* Reads what is there and writes it on; 0 once either side has closed. */
static int copy(int from, struct pending* pending, int to) {
    const ssize_t got = read(from, pending->bytes, sizeof pending->bytes);
    if (got <= 0) {
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    }
    pending->start = 0;
    pending->end = got;
    return hand_on(pending, to);
}

int main(void) {
    const int master = open_quiet_terminal();
    if (master < 0) {
        return 2;
    }
    struct termios player;
    tcgetattr(0, &player);
    struct termios raw = player;
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);
    const pid_t program = start_on(master, RELAYED);
    fcntl(master, F_SETFL, O_NONBLOCK | fcntl(master, F_GETFL));
    fcntl(1, F_SETFL, O_NONBLOCK | fcntl(1, F_GETFL));
    static struct pending typed;
    static struct pending shown;
    for (;;) {
        const int typing = typed.start < typed.end;
        const int showing = shown.start < shown.end;
        struct pollfd ready[3] = {{typing ? -1 : 0, POLLIN, 0},
                                  {showing && !typing ? -1 : master,
                                   (short)((showing ? 0 : POLLIN) | (typing ? POLLOUT : 0)), 0},
                                  {showing ? 1 : -1, POLLOUT, 0}};
        if (poll(ready, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (ready[2].revents != 0 && !hand_on(&shown, 1)) {
            break;
        }
        if ((ready[1].revents & POLLOUT) != 0 && !hand_on(&typed, master)) {
            break;
        }
        /* A hang-up is answered whatever was asked: the game's last bytes
         * are read once the screen has taken those before. */
        if (!showing && (ready[1].revents & ~POLLOUT) != 0 && !copy(master, &shown, 1)) {
            break;
        }
        if (ready[0].revents != 0 && !copy(0, &typed, master)) {
            break;
        }
    }
    tcsetattr(0, TCSANOW, &player);
    int status = 0;
    waitpid(program, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
