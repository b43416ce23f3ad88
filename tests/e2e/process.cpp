#include "process.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

constexpr auto time_limit = std::chrono::seconds(20);

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

int input_file(const std::string& bytes) {
    char name[] = "/tmp/tyrymbum-input-XXXXXX";
    const int fd = mkstemp(name);
    check(fd >= 0, "mkstemp");
    unlink(name);
    check(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
    check(lseek(fd, 0, SEEK_SET) == 0, "lseek");
    return fd;
}

void make_pipe(int (&ends)[2]) {
    check(pipe2(ends, O_CLOEXEC) == 0, "pipe");
}

} // namespace

std::string executable() {
    const char* chosen = std::getenv("TYRYMBUM_EXECUTABLE");
    return chosen != nullptr && *chosen != '\0' ? chosen : TYRYMBUM_BUILT_EXECUTABLE;
}

process_result run_game(const process_setup& setup) {
    // A closed reader must give the game a failed write, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (setup.in == input_from::pipe) {
        make_pipe(in);
    } else if (setup.in == input_from::file) {
        in[0] = input_file(setup.input);
    }
    if (setup.out != output_to::closed && setup.out != output_to::full_device) {
        make_pipe(out);
    }
    make_pipe(err);

    const std::string path = executable();
    const pid_t child = fork();
    check(child >= 0, "fork");
    if (child == 0) {
        if (in[0] >= 0) {
            dup2(in[0], 0);
        } else {
            close(0);
        }
        if (setup.out == output_to::full_device) {
            dup2(open("/dev/full", O_WRONLY), 1);
        } else if (out[1] >= 0) {
            dup2(out[1], 1);
        } else {
            close(1);
        }
        if (setup.error_closed) {
            close(2);
        } else {
            dup2(err[1], 2);
        }
        signal(SIGPIPE, SIG_DFL);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    for (int fd : {in[0], out[1], err[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (setup.out == output_to::closed_pipe) {
        close(out[0]);
        out[0] = -1;
    }

    process_result result;
    std::size_t sent = 0;
    int to_child = in[1];
    if (to_child >= 0) {
        fcntl(to_child, F_SETFL, O_NONBLOCK);
        if (setup.input.empty()) {
            close(to_child);
            to_child = -1;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + time_limit;
    while (out[0] >= 0 || err[0] >= 0) {
        pollfd watched[3];
        int count = 0;
        for (int fd : {out[0], err[0]}) {
            if (fd >= 0) {
                watched[count++] = {fd, POLLIN, 0};
            }
        }
        if (to_child >= 0) {
            watched[count++] = {to_child, POLLOUT, 0};
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timed_out = true;
            kill(child, SIGKILL);
            break;
        }
        if (poll(watched, count, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            check(false, "poll");
        }
        for (int i = 0; i < count; ++i) {
            if (watched[i].revents == 0) {
                continue;
            }
            const int fd = watched[i].fd;
            if (fd == to_child) {
                const ssize_t put = write(fd, setup.input.data() + sent, setup.input.size() - sent);
                if (put > 0) {
                    sent += static_cast<std::size_t>(put);
                }
                if (put < 0 || sent == setup.input.size()) {
                    close(to_child);
                    to_child = -1;
                }
                continue;
            }
            char chunk[4096];
            const ssize_t got = read(fd, chunk, sizeof chunk);
            std::string& into = fd == out[0] ? result.out : result.err;
            if (got > 0) {
                into.append(chunk, static_cast<std::size_t>(got));
            } else {
                close(fd);
                (fd == out[0] ? out[0] : err[0]) = -1;
            }
        }
    }
    for (int fd : {to_child, out[0], err[0]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    return result;
}

} // namespace e2e
