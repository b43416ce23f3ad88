/* The pseudo-terminal that the console's bench and its floor relay run a
 * program on. */
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

/* A new pseudo-terminal, cooked as a new one is but without echo (which a
 * terminal drops when its output is full, so the lines shown would vary);
 * its master, or -1. */
static int open_quiet_terminal(void) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        return -1;
    }
    struct termios settings;
    if (tcgetattr(master, &settings) == 0) {
        settings.c_lflag &= ~(tcflag_t)(ECHO | ECHONL);
        tcsetattr(master, TCSANOW, &settings);
    }
    return master;
}

/* Starts a program, with no argument, on the terminal's other side as the
 * leader of a session of its own whose controlling terminal it is; its
 * process number. */
static pid_t start_on(int master, const char* program) {
    const char* side = ptsname(master);
    const pid_t started = fork();
    if (started == 0) {
        setsid();
        const int slave = open(side, O_RDWR);
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(slave);
        close(master);
        execl(program, program, (char*)NULL);
        _exit(127);
    }
    return started;
}
