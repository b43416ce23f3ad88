// tyrymbum as a player starts it: the console of the game on a UTF-8
// terminal. The game writes code page 866 and reads it, and converts
// nothing; on a terminal whose locale says UTF-8 this program runs the game
// on a pseudo-terminal of its own, set up as the player's terminal is but
// with one byte a character, and relays between the two: each byte of the
// game becomes its UTF-8 character on the screen, each typed UTF-8
// character becomes its code page 866 byte. The pseudo-terminal's own line
// discipline echoes and edits the line, and turns Ctrl+C into the game's
// signal; the real terminal stays raw until the game ends, and is restored
// on every way out. The exit status is the game's: its number, or the same
// signal death. Anything else (pipes, files, a terminal of another
// character set) gets the game itself, by exec.
//
// All buffers are fixed at start-up; the relay allocates nothing.
#include "console/code_page.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

namespace code_page = console::code_page;

constexpr char help_text[] =
    "Usage: tyrymbum\n"
    "A small humorous text adventure in Russian. Type the number of an answer and\n"
    "press Enter; after an ending press Enter to start over. The game takes no\n"
    "arguments. See tyrymbum(6).\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";
constexpr char version_text[] = "tyrymbum " TYRYMBUM_VERSION " beta\n";

// How long a game told to end by a signal may take before it is killed.
constexpr int ending_grace_ms = 2000;

char game_path[PATH_MAX];

bool write_all(int descriptor, const void* data, std::size_t length) {
    const char* at = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = write(descriptor, at, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        at += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

void say(const char* text) {
    write_all(STDERR_FILENO, text, std::strlen(text));
}

// Set while the player's terminal is raw, for a failure to restore it.
termios* settings_to_restore = nullptr;

// Says what failed and why (errno), and ends with `status`.
[[noreturn]] void fail(const char* what, const char* detail, int status) {
    const char* reason = std::strerror(errno);
    if (settings_to_restore != nullptr) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, settings_to_restore);
    }
    say("tyrymbum: ");
    say(what);
    say(detail);
    say(": ");
    say(reason);
    say("\n");
    _exit(status);
}

// The game beside this program's own file, found from its real path, so
// that a symbolic link to the program finds it as well.
void find_game() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        fail("cannot find its own file", "", 127);
    }
    self[length] = '\0';
    const char* slash = std::strrchr(self, '/');
    if (slash == nullptr) {
        errno = ENOENT;
        fail("cannot find its own file", "", 127);
    }
    const std::size_t directory = static_cast<std::size_t>(slash + 1 - self);
    const std::size_t name = sizeof TYRYMBUM_GAME;
    if (directory + name > sizeof game_path) {
        errno = ENAMETOOLONG;
        fail("cannot find the game", "", 127);
    }
    std::memcpy(game_path, self, directory);
    std::memcpy(game_path + directory, TYRYMBUM_GAME, name);
}

[[noreturn]] void exec_game() {
    char* const arguments[] = {game_path, nullptr};
    execv(game_path, arguments);
    fail("cannot start ", game_path, errno == ENOENT ? 127 : 126);
}

bool utf8_terminal() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        return false;
    }
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Signals reach the relay loop through a pipe, one byte each.
int signal_pipe[2];

extern "C" void on_signal(int signal_number) {
    const int saved = errno;
    const char byte = static_cast<char>(signal_number);
    [[maybe_unused]] const ssize_t ignored = write(signal_pipe[1], &byte, 1);
    errno = saved;
}

constexpr int relayed_signals[] = {SIGTERM, SIGHUP,  SIGINT,   SIGQUIT,
                                   SIGTSTP, SIGCONT, SIGWINCH, SIGCHLD};

void catch_signals(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : relayed_signals) {
        sigaction(signal_number, &action, nullptr);
    }
}

struct terminal {
    termios player{};
    termios raw{};
    int master = -1;
    pid_t game = -1;
};

terminal term;

void copy_window_size() {
    winsize size{};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) {
        ioctl(term.master, TIOCSWINSZ, &size);
    }
}

void restore_terminal() {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &term.player);
    settings_to_restore = nullptr;
}

void make_raw() {
    settings_to_restore = &term.player;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &term.raw);
    copy_window_size();
}

// Opens the game's pseudo-terminal, set as the player's terminal is except
// that a character is one byte (so that Backspace erases one code page 866
// character), and starts the game on it as the leader of a session of its
// own.
void start_game() {
    term.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (term.master < 0 || grantpt(term.master) != 0 || unlockpt(term.master) != 0) {
        fail("cannot open a pseudo-terminal", "", 1);
    }
    char slave_name[PATH_MAX];
    if (ptsname_r(term.master, slave_name, sizeof slave_name) != 0) {
        fail("cannot open a pseudo-terminal", "", 1);
    }
    const int slave = open(slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        fail("cannot open a pseudo-terminal", "", 1);
    }
    termios game_settings = term.player;
    game_settings.c_iflag &= ~static_cast<tcflag_t>(IUTF8);
    tcsetattr(slave, TCSANOW, &game_settings);
    copy_window_size();
    const bool error_on_terminal = isatty(STDERR_FILENO) != 0;

    term.game = fork();
    if (term.game < 0) {
        fail("cannot start the game", "", 1);
    }
    if (term.game == 0) {
        catch_signals(SIG_DFL);
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        if (error_on_terminal) {
            dup2(slave, STDERR_FILENO);
        }
        exec_game();
    }
    close(slave);
    fcntl(term.master, F_SETFL, fcntl(term.master, F_GETFL) | O_NONBLOCK);
}

// Buffers of the relay: what the game wrote and its UTF-8, what was typed
// and its code page 866 bytes still to hand over.
std::uint8_t from_game[4096];
std::uint8_t to_screen[3 * sizeof from_game];
std::uint8_t typed[1024];
std::uint8_t to_game[sizeof typed + 1];
std::size_t to_game_start = 0;
std::size_t to_game_end = 0;
code_page::utf8_decoder decoder;
// Ctrl+V was the last key, so the next one is taken as it is.
bool literal_next = false;

bool screen_gone = false;
bool terminal_gone = false;
int game_status = 0;
bool game_reaped = false;
// When a game told to end must have ended, in CLOCK_MONOTONIC milliseconds,
// or 0 while it has not been told.
long long kill_deadline = 0;

// The game's process group, or the game alone while it has not yet made
// its own session; nothing once the game is collected, whose number may
// then be another process's.
void signal_game(int signal_number) {
    if (game_reaped) {
        return;
    }
    if (kill(-term.game, signal_number) != 0) {
        kill(term.game, signal_number);
    }
}

long long now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void tell_game_to_end(int signal_number) {
    signal_game(signal_number);
    signal_game(SIGCONT);
    if (kill_deadline == 0) {
        kill_deadline = now_ms() + ending_grace_ms;
    }
}

// Ctrl+Z, or SIGTSTP from elsewhere: the game is stopped (by SIGSTOP: in a
// session of its own, with no shell above it, a terminal stop signal would
// be discarded), the terminal restored, and this program stops as the shell
// expects. Once continued, both go on where they were.
void suspend() {
    signal_game(SIGSTOP);
    restore_terminal();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    catch_signals(on_signal);
    make_raw();
    signal_game(SIGCONT);
}

void hand_over() {
    while (to_game_start < to_game_end) {
        const ssize_t written =
            write(term.master, to_game + to_game_start, to_game_end - to_game_start);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN) {
                // The game's side is gone: nothing typed can reach it.
                to_game_start = to_game_end;
            }
            return;
        }
        to_game_start += static_cast<std::size_t>(written);
    }
}

// Takes what was typed: the suspend key (unless it follows Ctrl+V) is this
// program's, everything else goes to the game converted.
void take_typed(std::size_t length) {
    const cc_t suspend_key = term.player.c_cc[VSUSP];
    const cc_t literal_key = term.player.c_cc[VLNEXT];
    const bool job_keys = (term.player.c_lflag & ISIG) != 0 && suspend_key != _POSIX_VDISABLE;
    const bool literal_keys = (term.player.c_lflag & IEXTEN) != 0 && literal_key != _POSIX_VDISABLE;
    bool suspending = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t unit = typed[i];
        if (literal_next) {
            literal_next = false;
        } else if (literal_keys && unit == literal_key) {
            literal_next = true;
        } else if (job_keys && unit == suspend_key) {
            suspending = true;
            continue;
        }
        typed[kept++] = unit;
    }
    to_game_start = 0;
    to_game_end = decoder.convert(typed, kept, to_game);
    if (suspending) {
        hand_over();
        suspend();
    }
}

void show(std::size_t length) {
    if (screen_gone) {
        return;
    }
    const std::size_t units = code_page::to_utf8(from_game, length, to_screen);
    if (!write_all(STDOUT_FILENO, to_screen, units)) {
        screen_gone = true;
    }
}

// Shows what the game has written so far; false once its side is closed.
bool relay_game_output() {
    for (;;) {
        const ssize_t got = read(term.master, from_game, sizeof from_game);
        if (got > 0) {
            show(static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EINTR)) {
            continue;
        }
        return got < 0 && errno == EAGAIN;
    }
}

void on_terminal_closed() {
    terminal_gone = true;
    screen_gone = true;
    tell_game_to_end(SIGHUP);
}

void reap_game(int options) {
    if (game_reaped) {
        return;
    }
    int status = 0;
    pid_t got = 0;
    do {
        got = waitpid(term.game, &status, options);
    } while (got < 0 && errno == EINTR);
    if (got == term.game) {
        game_status = status;
        game_reaped = true;
    }
}

void take_signals() {
    unsigned char signals[64];
    const ssize_t got = read(signal_pipe[0], signals, sizeof signals);
    for (ssize_t i = 0; i < got; ++i) {
        switch (const int signal_number = signals[i]) {
        case SIGWINCH:
            copy_window_size();
            break;
        case SIGCONT:
            make_raw();
            signal_game(SIGCONT);
            break;
        case SIGTSTP:
            suspend();
            break;
        case SIGCHLD:
            reap_game(WNOHANG);
            break;
        default:
            tell_game_to_end(signal_number);
            break;
        }
    }
}

void relay() {
    for (;;) {
        pollfd ready[3] = {
            {signal_pipe[0], POLLIN, 0}, {term.master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const bool handing_over = to_game_start < to_game_end;
        if (handing_over) {
            ready[1].events |= POLLOUT;
        }
        // Nothing more is read while typed bytes wait for the game.
        const nfds_t watched = handing_over || terminal_gone ? 2 : 3;
        int timeout = -1;
        if (kill_deadline != 0) {
            timeout = static_cast<int>(std::max(0LL, kill_deadline - now_ms()));
        }
        if (game_reaped) {
            // The game has ended: what it wrote is all in the buffer by now.
            timeout = 0;
        }
        const int count = poll(ready, watched, timeout);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot wait for the terminal", "", 1);
        }
        if (count == 0) {
            if (game_reaped) {
                relay_game_output();
                return;
            }
            signal_game(SIGKILL);
            kill_deadline = 0;
            continue;
        }
        if ((ready[0].revents & POLLIN) != 0) {
            take_signals();
        }
        if ((ready[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !relay_game_output()) {
            return;
        }
        if ((ready[1].revents & POLLOUT) != 0) {
            hand_over();
        }
        if (watched == 3 && (ready[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t got = read(STDIN_FILENO, typed, sizeof typed);
            if (got > 0) {
                take_typed(static_cast<std::size_t>(got));
                hand_over();
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                on_terminal_closed();
            }
        }
    }
}

// Ends as the game did: with its number, or by the same signal, without a
// core file of this program.
[[noreturn]] void end_as_the_game_did() {
    if (WIFSIGNALED(game_status)) {
        const int signal_number = WTERMSIG(game_status);
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        signal(signal_number, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal_number);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal_number);
        _exit(128 + signal_number);
    }
    _exit(WIFEXITED(game_status) ? WEXITSTATUS(game_status) : 1);
}

void wait_for_game() {
    // The game's side closes as it ends; a game still there is given the
    // grace time to end, then killed.
    const long long deadline = now_ms() + ending_grace_ms;
    while (!game_reaped && now_ms() < deadline) {
        reap_game(WNOHANG);
        if (!game_reaped) {
            usleep(1000);
        }
    }
    if (!game_reaped) {
        signal_game(SIGKILL);
        reap_game(0);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        return write_all(STDOUT_FILENO, help_text, sizeof help_text - 1) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        return write_all(STDOUT_FILENO, version_text, sizeof version_text - 1) ? 0 : 1;
    }
    if (argc == 2) {
        say("tyrymbum: unknown argument '");
        say(argv[1]);
        say("'; the game takes none (try --help)\n");
        return 2;
    }
    if (argc > 2) {
        say("tyrymbum: the game takes no arguments (try --help)\n");
        return 2;
    }
    find_game();
    if (!utf8_terminal() || tcgetattr(STDIN_FILENO, &term.player) != 0) {
        exec_game();
    }
    if (access(game_path, X_OK) != 0) {
        exec_game();
    }
    if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        fail("cannot start", "", 1);
    }
    term.raw = term.player;
    cfmakeraw(&term.raw);
    term.raw.c_cc[VMIN] = 1;
    term.raw.c_cc[VTIME] = 0;
    catch_signals(on_signal);
    start_game();
    make_raw();
    relay();
    wait_for_game();
    restore_terminal();
    end_as_the_game_did();
}
