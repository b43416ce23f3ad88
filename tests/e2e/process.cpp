#include "process.hpp"

#include "built.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace e2e {

namespace {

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

// An empty file of no name, read and written through the descriptor.
int output_file() {
    char name[] = "/tmp/tyrymbum-output-XXXXXX";
    const int fd = mkstemp(name);
    check(fd >= 0, "mkstemp");
    unlink(name);
    return fd;
}

std::string contents_of(int fd) {
    std::string bytes;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = pread(fd, chunk, sizeof chunk, static_cast<off_t>(bytes.size()))) > 0) {
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

void make_pipe(int (&ends)[2]) {
    check(pipe2(ends, O_CLOEXEC) == 0, "pipe");
}

int write_only_file() {
    char name[] = "/tmp/tyrymbum-input-XXXXXX";
    const int fd = mkstemp(name);
    check(fd >= 0, "mkstemp");
    const int writer = open(name, O_WRONLY | O_CLOEXEC);
    check(writer >= 0, "open");
    unlink(name);
    close(fd);
    return writer;
}

// A pseudo-terminal opened so that it becomes no process's controlling
// terminal: closing `master` hangs it up without a SIGHUP to anyone.
int terminal(int& master) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    check(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0, "posix_openpt");
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    check(slave >= 0, "open the terminal");
    return slave;
}

// The terminal of input_from::terminal: line mode, UTF-8, no echo, no
// output processing; `master` the test's end, and the program's returned.
int utf8_terminal(int& master) {
    const int slave = terminal(master);
    termios modes{};
    check(tcgetattr(slave, &modes) == 0, "tcgetattr");
    modes.c_lflag |= ICANON;
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    modes.c_iflag |= IUTF8;
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    check(tcsetattr(slave, TCSANOW, &modes) == 0, "tcsetattr");
    return slave;
}

// True when a thread of process `pid` is in a read of descriptor 0 (the
// system call number of read as the build's processor numbers it).
bool reads_standard_input(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (directory == nullptr) {
        return false;
    }
    bool reading = false;
    while (const dirent* task = readdir(directory)) {
        std::ifstream call(tasks + "/" + task->d_name + "/syscall");
        std::string number;
        std::string descriptor;
        if (call >> number >> descriptor) {
            reading =
                reading || (number == std::to_string(built::read_call) && descriptor == "0x0");
        }
    }
    closedir(directory);
    return reading;
}

// A TCP connection over the loopback interface: ends[0] the test's end,
// ends[1] the program's. With `smallest_buffers`, the smallest buffers the
// system allows, for a program that writes to ends[1].
void make_connection(int (&ends)[2], bool smallest_buffers) {
    const int smallest = 1;
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    check(listener >= 0, "socket");
    if (smallest_buffers) {
        setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    check(bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0, "bind");
    check(listen(listener, 1) == 0, "listen");
    check(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0,
          "getsockname");
    ends[1] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    check(ends[1] >= 0, "socket");
    if (smallest_buffers) {
        setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest);
    }
    check(connect(ends[1], reinterpret_cast<sockaddr*>(&address), length) == 0, "connect");
    ends[0] = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    check(ends[0] >= 0, "accept");
    close(listener);
}

// The smallest buffers, the program's end non-blocking: writes find room
// for part of their bytes only.
void make_slow_socket(int (&ends)[2]) {
    make_connection(ends, true);
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
}

// Standard input ends: the test's end of a pipe is closed; that of a
// connection reset by its peer is closed with no time to linger, which
// resets the connection.
void end_input(int fd, input_from in) {
    if (in == input_from::terminal) {
        const char end_of_file = 4;
        check(write(fd, &end_of_file, 1) == 1, "type the end of input");
    }
    if (in == input_from::socket_reset_by_peer) {
        const linger at_once{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
    }
    close(fd);
}

} // namespace

namespace {

std::string from_environment(const char* name, const char* built) {
    const char* chosen = std::getenv(name);
    return chosen != nullptr && *chosen != '\0' ? chosen : built;
}

// Connects descriptor `target` of the child as `how` asks; `pipe_end` is the
// child's end of the pipe made for it, or the file, if any.
void connect_output(int target, output_to how, int pipe_end, unsigned size_limit) {
    switch (how) {
    case output_to::closed:
        close(target);
        break;
    case output_to::full_device:
        dup2(open("/dev/full", O_WRONLY), target);
        break;
    case output_to::past_size_limit: {
        const rlimit limit{size_limit, size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        dup2(pipe_end, target);
        break;
    }
    case output_to::pipe:
    case output_to::closed_pipe:
    case output_to::slow_socket:
        dup2(pipe_end, target);
        break;
    case output_to::terminal:
        dup2(0, target);
        break;
    }
}

bool wants_pipe(output_to how) {
    return how == output_to::pipe || how == output_to::closed_pipe;
}

} // namespace

std::string executable() {
    return from_environment("TYRYMBUM_EXECUTABLE", built::executable);
}

std::string fault_program() {
    return from_environment("TYRYMBUM_FAULT_PROGRAM", built::fault_program);
}

bool testing_windows() {
    const std::string program = executable();
    return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

bool testing_under_qemu() {
    const std::string launcher = from_environment("TYRYMBUM_LAUNCHER", built::launcher);
    return launcher.find("qemu-") != std::string::npos;
}

bool testing_web() {
    const std::string program = executable();
    return program.size() > 4 && program.compare(program.size() - 4, 4, ".mjs") == 0;
}

process_result run_game(const process_setup& setup) {
    // A closed reader must give the game a failed write, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    int master = -1; // of the terminal that hangs up
    int screen = -1; // the master of input_from::terminal while not read
    switch (setup.in) {
    case input_from::pipe:
        make_pipe(in);
        break;
    case input_from::file:
        in[0] = input_file(setup.input);
        break;
    case input_from::closed:
        break;
    case input_from::write_only:
        in[0] = write_only_file();
        break;
    case input_from::directory:
        in[0] = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        check(in[0] >= 0, "open /");
        break;
    case input_from::socket:
        in[0] = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        check(in[0] >= 0, "socket");
        break;
    case input_from::hung_up_terminal:
        in[0] = terminal(master);
        break;
    case input_from::socket_reset_by_peer: {
        int ends[2];
        make_connection(ends, false);
        in[0] = ends[1];
        in[1] = ends[0];
        break;
    }
    case input_from::terminal:
        in[0] = utf8_terminal(screen);
        in[1] = fcntl(screen, F_DUPFD_CLOEXEC, 0);
        check(in[1] >= 0, "dup the terminal");
        break;
    }
    if (setup.out == output_to::terminal) {
        out[0] = screen;
        screen = -1;
    } else if (setup.out == output_to::slow_socket) {
        make_slow_socket(out);
    } else if (wants_pipe(setup.out)) {
        make_pipe(out);
    }
    if (wants_pipe(setup.err)) {
        make_pipe(err);
    }
    const int out_file = setup.out == output_to::past_size_limit ? output_file() : -1;
    const int err_file = setup.err == output_to::past_size_limit ? output_file() : -1;

    const std::string& path = setup.program;
    const pid_t child = fork();
    check(child >= 0, "fork");
    if (child == 0) {
        if (in[0] >= 0) {
            dup2(in[0], 0);
        } else {
            close(0);
        }
        connect_output(1, setup.out, out_file >= 0 ? out_file : out[1], setup.size_limit);
        connect_output(2, setup.err, err_file >= 0 ? err_file : err[1], setup.size_limit);
        if (setup.nonblocking) {
            fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
            fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK);
        }
        signal(SIGPIPE, SIG_DFL);
        if (setup.fault_signals_blocked) {
            sigset_t blocked;
            sigemptyset(&blocked);
            for (int signal_number : {SIGSEGV, SIGFPE, SIGILL, SIGTRAP}) {
                sigaddset(&blocked, signal_number);
            }
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
        }
        if (setup.stack_limit_kib != 0) {
            const rlimit stack{setup.stack_limit_kib * 1024UL, setup.stack_limit_kib * 1024UL};
            setrlimit(RLIMIT_STACK, &stack);
        }
        std::vector<std::string> command = setup.started_by;
        const std::string launcher = from_environment("TYRYMBUM_LAUNCHER", built::launcher);
        if (!launcher.empty()) {
            command.push_back(launcher);
        }
        command.push_back(path);
        std::vector<char*> arguments;
        arguments.reserve(command.size() + 1);
        for (std::string& word : command) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        char* no_variables[] = {nullptr};
        if (setup.empty_environment) {
            environ = no_variables;
        }
        std::vector<std::string> entries = setup.environment;
        for (std::string& entry : entries) {
            putenv(entry.data());
        }
        execvp(arguments[0], arguments.data());
        _exit(127);
    }

    for (int fd : {in[0], out[1], err[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    for (int* reader : {&out[0], &err[0]}) {
        const output_to how = reader == &out[0] ? setup.out : setup.err;
        if (how == output_to::closed_pipe) {
            close(*reader);
            *reader = -1;
        }
    }
    bool signalled = false;
    bool exited = false;
    int status = 0;

    process_result result;
    // The input in the pieces it is written in; `sent` bytes of the current
    // piece are in, which may go in from `piece_due` on. Pieces begin once
    // the program has written something, so that a slow start (Wine's) does
    // not let two of them wait for one read.
    const std::vector<std::string> pieces =
        setup.input_pieces.empty() ? std::vector<std::string>{setup.input} : setup.input_pieces;
    std::size_t piece = 0;
    std::size_t sent = 0;
    auto piece_due = setup.input_pieces.empty() ? std::chrono::steady_clock::now()
                                                : std::chrono::steady_clock::time_point::max();
    int to_child = in[1];
    if (to_child >= 0) {
        fcntl(to_child, F_SETFL, O_NONBLOCK);
        if (setup.input.empty() && setup.input_pieces.empty() && setup.signal_after_output == 0) {
            close(to_child);
            to_child = -1;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + setup.time_limit;
    if (setup.nonblocking) {
        usleep(1000 * 1000);
    }
    bool output_seen = false;
    while (out[0] >= 0 || err[0] >= 0) {
        pollfd watched[3];
        int count = 0;
        for (int fd : {out[0], err[0]}) {
            if (fd >= 0) {
                watched[count++] = {fd, POLLIN, 0};
            }
        }
        if (to_child >= 0 && piece == pieces.size() &&
            std::chrono::steady_clock::now() >= piece_due) {
            end_input(to_child, setup.in);
            to_child = -1;
        }
        if (to_child >= 0 && piece < pieces.size() && sent < pieces[piece].size() &&
            std::chrono::steady_clock::now() >= piece_due &&
            (setup.signal_after_output == 0 || signalled)) {
            watched[count++] = {to_child, POLLOUT, 0};
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(child, SIGKILL);
            break;
        }
        const int wait_ms = static_cast<int>(std::min<long long>(left.count(), 20));
        if (poll(watched, count, wait_ms) < 0 && errno != EINTR) {
            check(false, "poll");
        }
        for (int i = 0; i < count; ++i) {
            if (watched[i].revents == 0) {
                continue;
            }
            const int fd = watched[i].fd;
            if (fd == to_child) {
                const std::string& bytes = pieces[piece];
                const ssize_t put = write(fd, bytes.data() + sent, bytes.size() - sent);
                if (put > 0) {
                    sent += static_cast<std::size_t>(put);
                }
                if (put < 0) {
                    close(to_child);
                    to_child = -1;
                } else if (sent == bytes.size()) {
                    ++piece;
                    sent = 0;
                    piece_due = std::chrono::steady_clock::now() + setup.piece_pause;
                    if (piece == pieces.size() && setup.piece_pause.count() == 0) {
                        end_input(to_child, setup.in);
                        to_child = -1;
                    }
                }
                continue;
            }
            char chunk[4096];
            const bool slowly = fd == out[0] && setup.out == output_to::slow_socket;
            const ssize_t got = read(fd, chunk, slowly ? 256 : sizeof chunk);
            if (slowly) {
                usleep(1000);
            }
            std::string& into = fd == out[0] ? result.out : result.err;
            if (got > 0) {
                into.append(chunk, static_cast<std::size_t>(got));
                if (!output_seen && !setup.input_pieces.empty()) {
                    piece_due = std::chrono::steady_clock::now();
                }
                output_seen = true;
                if (setup.signal_after_output != 0 && !signalled) {
                    // To the program's first thread, as kill gives it to a
                    // program of one thread: qemu-user, which runs another
                    // processor's game, has a thread of its own that takes
                    // a fault signal sent to the process while the game's
                    // thread has its signals blocked for a moment, and then
                    // dies of it by SIGSEGV, whatever the signal was.
                    syscall(SYS_tgkill, child, child, setup.signal_after_output);
                    signalled = true;
                    if (setup.after_signal) {
                        setup.after_signal(child);
                    }
                }
            } else {
                close(fd);
                (fd == out[0] ? out[0] : err[0]) = -1;
            }
        }
        if (master >= 0 && output_seen && reads_standard_input(child)) {
            close(master);
            master = -1;
        }
        // Once the program has ended, what it wrote is in the pipes: take it
        // and stop, without waiting for the end of a pipe that a process it
        // started (Wine's server) may still hold open.
        if (!exited && waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            for (int* reader : {&out[0], &err[0]}) {
                if (*reader < 0) {
                    continue;
                }
                // (A socket may still hold bytes on the program's side, which
                // come until its end of the connection: read to that end.)
                if (reader != &out[0] || setup.out != output_to::slow_socket) {
                    fcntl(*reader, F_SETFL, O_NONBLOCK);
                }
                char chunk[4096];
                ssize_t got = 0;
                while ((got = read(*reader, chunk, sizeof chunk)) > 0) {
                    (reader == &out[0] ? result.out : result.err)
                        .append(chunk, static_cast<std::size_t>(got));
                }
                close(*reader);
                *reader = -1;
            }
        }
    }
    for (int fd : {to_child, out[0], err[0], master, screen}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (!exited) {
        waitpid(child, &status, 0);
    }
    for (const int file : {out_file, err_file}) {
        if (file >= 0) {
            (file == out_file ? result.out : result.err) = contents_of(file);
            close(file);
        }
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    // "qemu: uncaught target signal 11 (Segmentation fault) - core dumped"
    const std::string emulator_line = "qemu: uncaught target signal ";
    const std::size_t line = result.err.rfind(emulator_line);
    if (testing_under_qemu() && WIFSIGNALED(status) && line != std::string::npos &&
        (line == 0 || result.err[line - 1] == '\n') && result.err.back() == '\n' &&
        result.err.find('\n', line) == result.err.size() - 1) {
        result.err.erase(line);
    }
    return result;
}

bool testing_with_launcher() {
    return !from_environment("TYRYMBUM_LAUNCHER", built::launcher).empty();
}

std::map<std::string, int> system_calls_of(const process_setup& setup) {
    char path[] = "/tmp/tyrymbum-calls-XXXXXX";
    const int file = mkstemp(path);
    check(file >= 0, "mkstemp");
    close(file);
    process_setup traced = setup;
    traced.started_by = {"strace", "-f", "-qq", "-o", path};
    run_game(traced);
    std::map<std::string, int> calls;
    std::ifstream trace(path);
    std::string line;
    // "1234  write(1, ...) = 5": the process id, then the call's name.
    while (std::getline(trace, line)) {
        const std::size_t name = line.find_first_not_of("0123456789 ");
        const std::size_t open = line.find('(', name);
        if (name != std::string::npos && open != std::string::npos && name > 0) {
            ++calls[line.substr(name, open - name)];
        }
    }
    unlink(path);
    return calls;
}

process_result run_with_failures(process_setup setup, const std::vector<std::string>& injections) {
    setup.started_by = {"strace", "-f", "-qq", "-o", "/dev/null"};
    for (const std::string& injection : injections) {
        setup.started_by.push_back("-e");
        setup.started_by.push_back("inject=" + injection);
    }
    return run_game(setup);
}

} // namespace e2e
