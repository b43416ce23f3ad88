// Started from the desktop menu (--keep-open), the game's window is a
// terminal that closes with this program: after the game ends, however it
// ends, this program says so in Russian and English and waits for a key, so
// that the last ending or a report can still be read. Started from a shell it
// ends at once.
#include "console/code_page.hpp"
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"
#include "utf8_console/system.hpp"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <poll.h>

namespace utf8_console {

namespace {

constexpr char keep_open_text[] = "\r\nИгра окончена: нажмите любую клавишу, чтобы закрыть окно. "
                                  "Press any key to close the window.";

// The line in the terminal's own character set: UTF-8, or the game's code
// page where the console does not convert.
void say_the_game_is_over() {
    const auto* text = reinterpret_cast<const std::uint8_t*>(keep_open_text);
    const std::size_t length = sizeof keep_open_text - 1;
    if (state.utf8_screen) {
        write_all(1, text, length);
        return;
    }
    std::uint8_t code_page_text[sizeof keep_open_text + 1];
    console::code_page::utf8_decoder decoder;
    write_all(1, code_page_text, decoder.convert(text, length, code_page_text));
}

// Whether a signal that ends a process has come since the last look; the
// others are dropped.
bool ending_signal_came() {
    bool ending = false;
    std::uint8_t signals[64];
    long got = 0;
    while (state.signal_pipe[0] >= 0 &&
           (got = kernel::read(state.signal_pipe[0], signals, sizeof signals)) > 0) {
        for (long i = 0; i < got; ++i) {
            ending = ending || (signals[i] != SIGCHLD && signals[i] != SIGWINCH &&
                                signals[i] != SIGCONT && signals[i] != SIGTSTP);
        }
    }
    return ending;
}

} // namespace

void keep_window_open() {
    // Told to end by a signal, or with no terminal to press a key on, it
    // ends at once.
    if (!state.keep_open || state.told_by != 0 || !is_terminal(0)) {
        return;
    }
    terminal::settings before{};
    const bool settable = in_foreground() && terminal_settings(0, before) == 0;
    if (settable) {
        // Any key, Ctrl+C among them; what was typed before is dropped.
        terminal::settings key = before;
        key.local &= ~(terminal::line_editing | terminal::echo | terminal::key_signals |
                       terminal::extended_keys);
        key.keys[terminal::least_read] = 1;
        key.keys[terminal::read_time] = 0;
        set_terminal_settings(0, key, true);
    }
    say_the_game_is_over();
    // A signal that came as the game ended ends the wait as well.
    for (bool ended = ending_signal_came(); !ended;) {
        kernel::poll_record waiting[2] = {{0, POLLIN, 0}, {state.signal_pipe[0], POLLIN, 0}};
        const long count = kernel::poll(waiting, 2, -1);
        if (count == -EINTR) {
            continue;
        }
        ended = count <= 0 || waiting[0].answer != 0 || ending_signal_came();
    }
    // A key of several bytes (an arrow, a Cyrillic letter) is read whole.
    kernel::poll_record typed{0, POLLIN, 0};
    if (kernel::poll(&typed, 1, 0) == 1 && (typed.answer & POLLIN) != 0) {
        std::uint8_t key[64];
        kernel::read(0, key, sizeof key);
    }
    if (settable) {
        set_terminal_settings(0, before);
    }
    write_all(1, "\r\n", 2);
}

// Where the console does not convert and the window is to stay open, the
// game runs as its child rather than in its place: the terminal's Ctrl+C and
// Ctrl+\ are the game's alone, as its process group's signals.
void run_game_then_keep_open() {
    if (!state.keep_open) {
        exec_game(state.environment);
    }
    std::uintptr_t interrupt = kernel::default_action;
    std::uintptr_t quit = kernel::default_action;
    kernel::signal_handler(SIGINT, interrupt);
    kernel::signal_handler(SIGQUIT, quit);
    set_handler(SIGINT, kernel::ignore_signal);
    set_handler(SIGQUIT, kernel::ignore_signal);
    const long started = kernel::fork();
    if (started < 0) {
        fail("cannot start the game", "", started, 1);
    }
    if (started == 0) {
        set_handler(SIGINT, interrupt);
        set_handler(SIGQUIT, quit);
        state.keep_open = false;
        exec_game(state.environment);
    }
    state.game = started;
    reap_game(0);
    // While it waits for the key, a signal that ends a process gives the
    // terminal back first, as where the console converts.
    if (state.keep_open && (state.signal_pipe[0] >= 0 || signal_pipe(state.signal_pipe) >= 0)) {
        take_signals_over();
    }
    keep_window_open();
    end_as_the_game_did();
}

} // namespace utf8_console
