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
// character set) gets the game itself, by exec, and so does a terminal
// where no pseudo-terminal can be had, with a line that says so.
//
// The relay never blocks in a write: the screen is written through a
// descriptor of its own, non-blocking, and every wait is a poll that also
// watches the signals. All buffers are fixed at start-up; the relay
// allocates nothing.
#include "console/code_page.hpp"
#include "utf8_console/system.hpp"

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

// Writes everything, waiting while a non-blocking descriptor is full.
bool write_all(int descriptor, const void* data, std::size_t length) {
    const char* at = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = write(descriptor, at, length);
        if (written < 0) {
            if (errno == EAGAIN) {
                pollfd room{descriptor, POLLOUT, 0};
                poll(&room, 1, -1);
                continue;
            }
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
const termios* volatile settings_to_restore = nullptr;

// Says what failed and why (errno), and ends with `status`.
[[noreturn]] void fail(const char* what, const char* detail, int status) {
    const char* reason = std::strerror(errno);
    if (settings_to_restore != nullptr) {
        tcsetattr(STDIN_FILENO, TCSANOW, settings_to_restore);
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
    if (!utf8_console::own_file(self, sizeof self)) {
        fail("cannot find its own file", "", 127);
    }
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

// Where the console cannot convert, the game runs by itself, as on a pipe,
// after one line on standard error in both languages.
[[noreturn]] void run_unconverted() {
    const char* reason = std::strerror(errno);
    say("tyrymbum: перекодировать нельзя, игра идёт в кодовой странице 866; "
        "cannot convert, the game runs in code page 866: ");
    say(reason);
    say("\n");
    exec_game();
}

// A locale that names UTF-8 as its character set: the C library's word, or,
// for a locale named but not installed, its name's (language_TERRITORY.UTF-8
// or .utf8, in any case, before any @modifier).
bool names_utf8(const char* name) {
    const char* dot = name == nullptr ? nullptr : std::strchr(name, '.');
    if (dot == nullptr) {
        return false;
    }
    const char* expected = "utf8";
    for (const char* at = dot + 1; *at != '\0' && *at != '@'; ++at) {
        if (*at == '-') {
            continue;
        }
        const char letter = *at >= 'A' && *at <= 'Z' ? static_cast<char>(*at - 'A' + 'a') : *at;
        if (*expected != letter) {
            return false;
        }
        ++expected;
    }
    return *expected == '\0';
}

bool utf8_locale() {
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name != nullptr && *name != '\0') {
            return names_utf8(name);
        }
    }
    return false;
}

bool utf8_terminal() {
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0 && utf8_locale();
}

// Signals reach the relay loop through a pipe, one byte each.
int signal_pipe[2];

extern "C" void on_signal(int signal_number) {
    const int saved = errno;
    const char byte = static_cast<char>(signal_number);
    [[maybe_unused]] const ssize_t ignored = write(signal_pipe[1], &byte, 1);
    errno = saved;
}

struct terminal {
    termios player{};
    termios raw{};
    termios game_settings{};
    int master = -1;
    // The screen: the player's terminal opened again, non-blocking, so that
    // its file flags stay as the player's programs left them.
    int screen = -1;
    char game_side[PATH_MAX]{};
};

terminal term;
volatile pid_t game = -1;
volatile std::sig_atomic_t game_reaped = 0;

// The game's process group, or the game alone while it has not yet made
// its own session; nothing once the game is collected, whose number may
// then be another process's.
void signal_game(int signal_number) {
    if (game <= 0 || game_reaped != 0) {
        return;
    }
    if (kill(-game, signal_number) != 0) {
        kill(game, signal_number);
    }
}

// Signals that a fault of this program's own raises: the terminal is given
// back and the game told at once, from the handler, and the signal then
// ends this program.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT};

bool is_fault_signal(int signal_number) {
    return std::find(std::begin(fault_signals), std::end(fault_signals), signal_number) !=
           std::end(fault_signals);
}

extern "C" void on_fault_signal(int signal_number) {
    if (settings_to_restore != nullptr) {
        tcsetattr(STDIN_FILENO, TCSANOW, settings_to_restore);
    }
    signal_game(signal_number);
    signal_game(SIGCONT);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(signal_number, &default_action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    // Sent by a process, it ends this one here; raised by a fault, it
    // comes again as the faulting instruction runs again.
    raise(signal_number);
}

// Each signal as the player's shell gave it at exec, and the signal mask: the
// game gets them back as they were.
struct sigaction at_exec[NSIG];
bool changed[NSIG];
sigset_t mask_at_exec;
// Ctrl+Z is this program's to handle unless the shell ignored or blocked
// SIGTSTP; then the key goes to the game's terminal, which stops nothing.
bool suspend_key_ours = false;

void set_handler(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    // No restart: a signal breaks any wait, and the relay sees it at once.
    action.sa_flags = 0;
    sigfillset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// Takes over every signal that ends a process by default (the terminal is
// given back before this program ends), and those of its own work:
// SIGCHLD, SIGWINCH, SIGCONT and, where the shell allows it, SIGTSTP. A
// signal ignored at exec stays ignored; a signal of its own work or of a
// fault is unblocked, the others stay as the shell blocked them.
void take_signals_over() {
    sigprocmask(SIG_SETMASK, nullptr, &mask_at_exec);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (signal_number == SIGKILL || signal_number == SIGSTOP || signal_number == SIGTTIN ||
            signal_number == SIGTTOU || signal_number == SIGURG ||
            sigaction(signal_number, nullptr, &at_exec[signal_number]) != 0) {
            continue;
        }
        const bool own_work =
            signal_number == SIGCHLD || signal_number == SIGWINCH || signal_number == SIGCONT;
        const bool ignored = at_exec[signal_number].sa_handler == SIG_IGN;
        if (signal_number == SIGTSTP) {
            suspend_key_ours = !ignored && sigismember(&mask_at_exec, SIGTSTP) == 0;
            if (!suspend_key_ours) {
                continue;
            }
        } else if (ignored && !own_work) {
            continue;
        }
        changed[signal_number] = true;
        if (is_fault_signal(signal_number)) {
            set_handler(signal_number, on_fault_signal);
            sigaddset(&unblocked, signal_number);
        } else {
            set_handler(signal_number, on_signal);
            if (own_work) {
                sigaddset(&unblocked, signal_number);
            }
        }
    }
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
}

// In the game's process, before exec: every signal and the mask as at exec.
void give_signals_back() {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (changed[signal_number]) {
            sigaction(signal_number, &at_exec[signal_number], nullptr);
        }
    }
    sigprocmask(SIG_SETMASK, &mask_at_exec, nullptr);
}

void copy_window_size() {
    winsize size{};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) {
        ioctl(term.master, TIOCSWINSZ, &size);
    }
}

// Without waiting for output to drain: a screen that nobody reads must not
// keep the terminal raw.
void restore_terminal() {
    settings_to_restore = nullptr;
    tcsetattr(STDIN_FILENO, TCSANOW, &term.player);
}

void make_raw() {
    settings_to_restore = &term.player;
    tcsetattr(STDIN_FILENO, TCSANOW, &term.raw);
    copy_window_size();
}

// Opens what the relay needs: the signal pipe, the game's pseudo-terminal
// (set as the player's terminal is except that a character is one byte, so
// that Backspace erases one code page 866 character) and the screen. Returns
// the game's side, open, or -1 with errno.
int open_relay() {
    if (!utf8_console::signal_pipe(signal_pipe)) {
        return -1;
    }
    term.master = utf8_console::open_pseudo_terminal(term.game_side, sizeof term.game_side);
    if (term.master < 0) {
        return -1;
    }
    const int game_side = open(term.game_side, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (game_side < 0) {
        return -1;
    }
    term.game_settings = term.player;
    term.game_settings.c_iflag &= ~utf8_console::utf8_input_flag;
    if (tcsetattr(game_side, TCSANOW, &term.game_settings) != 0) {
        return -1;
    }
    char screen_name[PATH_MAX];
    if (ttyname_r(STDOUT_FILENO, screen_name, sizeof screen_name) == 0) {
        term.screen = open(screen_name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    if (term.screen < 0) {
        // A terminal that cannot be opened by its name is written as it is;
        // a write blocked there still gives way to every signal.
        term.screen = STDOUT_FILENO;
    }
    return game_side;
}

// Buffers of the relay: what was typed and not yet converted, its code page
// 866 bytes still to hand over, and the UTF-8 of what the game wrote still
// to show.
std::uint8_t typed[4096];
std::size_t typed_start = 0;
std::size_t typed_end = 0;
std::uint8_t to_game[sizeof typed + 2];
std::size_t to_game_start = 0;
std::size_t to_game_end = 0;
std::uint8_t from_game[4096];
std::uint8_t to_screen[3 * sizeof from_game];
std::size_t screen_start = 0;
std::size_t screen_end = 0;
code_page::utf8_decoder decoder;
// Ctrl+V was the last key, so the next one is taken as it is.
bool literal_next = false;

bool screen_gone = false;
bool terminal_gone = false;
bool game_side_closed = false;
int game_status = 0;
// When a game told to end must have ended, in CLOCK_MONOTONIC milliseconds,
// or 0 while it has not been told; the first signal that told it.
long long kill_deadline = 0;
int told_by = 0;
// The game did not end by that signal in time and was killed.
bool killed = false;

// What was typed before the terminal was made raw, taken while it is still
// the player's: each line as the player's line discipline edited it, and an
// end of input (Ctrl+D) as the game's terminal's own end-of-input key, so
// that it keeps its meaning there. Taken before the game starts, with the
// game's echo off: the player's terminal has shown it already.
void take_type_ahead(int game_side) {
    if ((term.player.c_lflag & ICANON) == 0) {
        return;
    }
    const cc_t end_key = term.player.c_cc[VEOF];
    // The player's line discipline holds no more than a line buffer's worth.
    static std::uint8_t ahead[3 * sizeof typed];
    std::size_t ahead_end = 0;
    while (ahead_end + sizeof typed + 1 <= sizeof ahead) {
        pollfd waiting{STDIN_FILENO, POLLIN, 0};
        if (poll(&waiting, 1, 0) != 1 || (waiting.revents & POLLIN) == 0) {
            break;
        }
        // Each read gives one line, or what Ctrl+D ended.
        const ssize_t got = read(STDIN_FILENO, typed, sizeof typed - 1);
        if (got < 0) {
            break;
        }
        const std::size_t length = static_cast<std::size_t>(got);
        ahead_end += decoder.convert(typed, length, ahead + ahead_end);
        const std::uint8_t last = length == 0 ? 0 : typed[length - 1];
        const bool line_ended = length > 0 && (last == '\n' || last == term.player.c_cc[VEOL] ||
                                               last == term.player.c_cc[VEOL2]);
        if (!line_ended && end_key != _POSIX_VDISABLE) {
            ahead[ahead_end++] = end_key;
        }
        if (length == 0 && (waiting.revents & POLLHUP) != 0) {
            break;
        }
    }
    if (ahead_end == 0) {
        return;
    }
    termios quiet = term.game_settings;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    tcsetattr(game_side, TCSANOW, &quiet);
    write_all(term.master, ahead, ahead_end);
    // The line discipline takes the bytes in a while; its echo is set back
    // once they are there.
    pollfd arrived{game_side, POLLIN, 0};
    poll(&arrived, 1, 200);
    tcsetattr(game_side, TCSANOW, &term.game_settings);
}

// Starts the game on its pseudo-terminal as the leader of a session of its
// own, with the signals as the player's shell gave them.
void start_game(int game_side) {
    const bool error_on_terminal = isatty(STDERR_FILENO) != 0;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_SETMASK, &all, &before);
    const pid_t started = fork();
    if (started < 0) {
        fail("cannot start the game", "", 1);
    }
    if (started == 0) {
        give_signals_back();
        setsid();
        ioctl(game_side, TIOCSCTTY, 0);
        dup2(game_side, STDIN_FILENO);
        dup2(game_side, STDOUT_FILENO);
        if (error_on_terminal) {
            dup2(game_side, STDERR_FILENO);
        }
        exec_game();
    }
    game = started;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(game_side);
    fcntl(term.master, F_SETFL, fcntl(term.master, F_GETFL) | O_NONBLOCK);
}

long long now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void tell_game_to_end(int signal_number) {
    if (told_by == 0) {
        told_by = signal_number;
    }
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
    set_handler(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    set_handler(SIGTSTP, on_signal);
    make_raw();
    signal_game(SIGCONT);
}

// The line the game's terminal holds is dropped, as the player's terminal
// drops its own at a job key (unless its settings say noflsh), with what is
// still to be handed over.
void drop_pending_line() {
    if ((term.player.c_lflag & NOFLSH) != 0) {
        return;
    }
    to_game_start = to_game_end;
    const int game_side = open(term.game_side, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (game_side >= 0) {
        tcflush(game_side, TCIFLUSH);
        close(game_side);
    }
}

void hand_over() {
    while (to_game_start < to_game_end) {
        const ssize_t written =
            write(term.master, to_game + to_game_start, to_game_end - to_game_start);
        if (written < 0) {
            if (errno != EAGAIN && errno != EINTR) {
                // The game's side is gone: nothing typed can reach it.
                to_game_start = to_game_end;
            }
            return;
        }
        to_game_start += static_cast<std::size_t>(written);
    }
}

// Takes what was typed, up to the suspend key (unless it follows Ctrl+V),
// which is this program's: everything before it goes to the game converted.
void take_typed() {
    const cc_t suspend_key = term.player.c_cc[VSUSP];
    const cc_t literal_key = term.player.c_cc[VLNEXT];
    const bool job_keys =
        suspend_key_ours && (term.player.c_lflag & ISIG) != 0 && suspend_key != _POSIX_VDISABLE;
    const bool literal_keys = (term.player.c_lflag & IEXTEN) != 0 && literal_key != _POSIX_VDISABLE;
    const std::size_t start = typed_start;
    std::size_t end = start;
    bool suspending = false;
    while (end < typed_end && !suspending) {
        const std::uint8_t unit = typed[end];
        if (literal_next) {
            literal_next = false;
        } else if (literal_keys && unit == literal_key) {
            literal_next = true;
        } else if (job_keys && unit == suspend_key) {
            suspending = true;
            typed_start = end + 1;
            break;
        }
        ++end;
    }
    if (!suspending) {
        typed_start = end;
    }
    to_game_start = 0;
    to_game_end = decoder.convert(typed + start, end - start, to_game);
    hand_over();
    if (suspending) {
        drop_pending_line();
        suspend();
    }
}

// One write at a time: between two, the relay's poll sees the signals (a
// screen that could not be opened non-blocking may block in a write, which
// a signal then cuts short).
void show_on_screen() {
    if (screen_start == screen_end) {
        return;
    }
    const ssize_t written = write(term.screen, to_screen + screen_start, screen_end - screen_start);
    if (written >= 0) {
        screen_start += static_cast<std::size_t>(written);
    } else if (errno != EAGAIN && errno != EINTR) {
        screen_gone = true;
        screen_start = screen_end;
    }
}

// Takes what the game has written, while the screen has shown all before it.
void relay_game_output() {
    while (screen_start == screen_end && !game_side_closed) {
        const ssize_t got = read(term.master, from_game, sizeof from_game);
        if (got > 0) {
            screen_start = 0;
            screen_end = screen_gone ? 0
                                     : code_page::to_utf8(from_game, static_cast<std::size_t>(got),
                                                          to_screen);
            show_on_screen();
            continue;
        }
        if (got < 0 && errno == EINTR) {
            return;
        }
        // A collected game has written all it will.
        if (got < 0 && errno == EAGAIN && game_reaped == 0) {
            return;
        }
        game_side_closed = true;
    }
}

// The player's terminal has closed: so does the game's, which its line
// discipline hangs up as the player's own was (SIGHUP to the game, and an
// error for its reads).
void on_terminal_closed() {
    terminal_gone = true;
    screen_gone = true;
    screen_start = screen_end;
    game_side_closed = true;
    close(term.master);
    term.master = -1;
    if (kill_deadline == 0) {
        kill_deadline = now_ms() + ending_grace_ms;
    }
}

void reap_game(int options) {
    if (game_reaped != 0) {
        return;
    }
    int status = 0;
    pid_t got = 0;
    do {
        got = waitpid(game, &status, options);
    } while (got < 0 && errno == EINTR);
    if (got == game) {
        game_status = status;
        game_reaped = 1;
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
    // A game told to end has ended while the screen takes nothing: what it
    // left for the screen is dropped, as its own unwritten output would be.
    if (kill_deadline != 0 && game_reaped != 0 && screen_start < screen_end) {
        screen_gone = true;
        screen_start = screen_end;
        game_side_closed = true;
    }
}

void relay() {
    while (!game_side_closed || screen_start < screen_end) {
        const bool showing = screen_start < screen_end;
        const bool handing_over = to_game_start < to_game_end;
        const short game_events = static_cast<short>((showing || game_side_closed ? 0 : POLLIN) |
                                                     (handing_over ? POLLOUT : 0));
        // Nothing more is read from the keyboard while typed bytes wait for
        // the game, nor from the game while the screen has not shown the
        // last of it.
        const bool reading = !handing_over && typed_start == typed_end && !terminal_gone;
        pollfd ready[4] = {{signal_pipe[0], POLLIN, 0},
                           {game_events != 0 ? term.master : -1, game_events, 0},
                           {showing ? term.screen : -1, POLLOUT, 0},
                           {reading ? STDIN_FILENO : -1, POLLIN, 0}};
        int timeout = -1;
        if (kill_deadline != 0) {
            timeout = static_cast<int>(std::max(0LL, kill_deadline - now_ms()));
        }
        const int count = poll(ready, 4, timeout);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot wait for the terminal", "", 1);
        }
        if (count == 0) {
            killed = game_reaped == 0;
            signal_game(SIGKILL);
            kill_deadline = 0;
            continue;
        }
        if ((ready[0].revents & POLLIN) != 0) {
            take_signals();
        }
        if (ready[2].revents != 0) {
            show_on_screen();
        }
        if ((ready[1].revents & ~POLLOUT) != 0 || game_reaped != 0) {
            relay_game_output();
        }
        if ((ready[1].revents & POLLOUT) != 0) {
            hand_over();
        }
        if (typed_start < typed_end && to_game_start == to_game_end) {
            take_typed();
        }
        if (ready[3].revents != 0) {
            const ssize_t got = read(STDIN_FILENO, typed, sizeof typed);
            if (got > 0) {
                typed_start = 0;
                typed_end = static_cast<std::size_t>(got);
                take_typed();
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                on_terminal_closed();
            }
        }
    }
}

// Ends as the game did: with its number, or by the same signal, without a
// core file of this program; a game that a signal did not end in time was
// killed, and this program ends by that signal.
[[noreturn]] void end_as_the_game_did() {
    int signal_number = WIFSIGNALED(game_status) ? WTERMSIG(game_status) : 0;
    if (killed && told_by != 0 && signal_number == SIGKILL) {
        signal_number = told_by;
    }
    if (signal_number != 0) {
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        set_handler(signal_number, SIG_DFL);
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
    const long long deadline = kill_deadline != 0 ? kill_deadline : now_ms() + ending_grace_ms;
    while (game_reaped == 0 && now_ms() < deadline) {
        reap_game(WNOHANG);
        if (game_reaped == 0) {
            usleep(1000);
        }
    }
    if (game_reaped == 0) {
        killed = true;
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
    const int game_side = open_relay();
    if (game_side < 0) {
        run_unconverted();
    }
    term.raw = term.player;
    cfmakeraw(&term.raw);
    term.raw.c_cc[VMIN] = 1;
    term.raw.c_cc[VTIME] = 0;
    take_signals_over();
    take_type_ahead(game_side);
    make_raw();
    copy_window_size();
    start_game(game_side);
    relay();
    wait_for_game();
    restore_terminal();
    end_as_the_game_did();
}
