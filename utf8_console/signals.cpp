// Signals and job control: which signals this program takes over and how
// the game gets them back; the handlers, which only write the signal pipe
// (or, for a fault of this program's own, give the terminal back at once);
// and what the watch does with each signal it reads there.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"

#include <algorithm>
#include <csignal>
#include <iterator>
#include <sys/wait.h>

namespace utf8_console {

namespace {

extern "C" void on_signal(int signal_number) {
    const auto byte = static_cast<std::uint8_t>(signal_number);
    kernel::write(state.signal_pipe[1], &byte, 1);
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
    restore_terminal();
    signal_game(signal_number);
    signal_game(SIGCONT);
    set_handler(signal_number, kernel::default_action);
    unblock_signal(signal_number);
    // Sent by a process, it ends this one here; raised by a fault, it
    // comes again as the faulting instruction runs again.
    raise_signal(signal_number);
}

std::uintptr_t routine(void (*handler)(int)) {
    return reinterpret_cast<std::uintptr_t>(handler);
}

} // namespace

long set_handler(int signal_number, std::uintptr_t handler) {
    // No restart: a signal breaks any wait, and the watch sees it at once.
    return kernel::set_signal_action(signal_number, {handler, false, ~kernel::signal_set{0}});
}

long set_handler(int signal_number, void (*handler)(int)) {
    return set_handler(signal_number, routine(handler));
}

void unblock_signal(int signal_number) {
    kernel::unblock_signals(kernel::signal_bit(signal_number));
}

void raise_signal(int signal_number) {
    kernel::send_signal(kernel::process_id(), kernel::thread_id(), signal_number);
}

// Takes over every signal that ends a process by default (the terminal is
// given back before this program ends), and those of its own work:
// SIGCHLD, SIGCONT and, where the shell allows it, SIGTSTP. A
// signal ignored at exec stays ignored; a signal of its own work or of a
// fault is unblocked, the others stay as the shell blocked them. With
// --keep-open, SIGINT and SIGQUIT are ignored here, the game's alone.
void take_signals_over() {
    kernel::blocked_signals(state.mask_at_exec);
    kernel::signal_set unblocked = 0;
    for (int signal_number = 1; signal_number < signal_limit; ++signal_number) {
        std::uintptr_t handler = kernel::default_action;
        if (signal_number == SIGKILL || signal_number == SIGSTOP || signal_number == SIGTTIN ||
            signal_number == SIGTTOU || signal_number == SIGURG || signal_number == SIGWINCH ||
            kernel::signal_handler(signal_number, handler) != 0) {
            continue;
        }
        const bool own_work = signal_number == SIGCHLD || signal_number == SIGCONT;
        const bool ignored = handler == kernel::ignore_signal;
        state.ignored_at_exec[signal_number] = ignored;
        if (signal_number == SIGTSTP) {
            state.suspend_key_ours =
                !ignored && (state.mask_at_exec & kernel::signal_bit(SIGTSTP)) == 0;
            if (!state.suspend_key_ours) {
                continue;
            }
        } else if (ignored && !own_work) {
            continue;
        }
        state.changed[signal_number] = true;
        // In a window kept open, the terminal's Ctrl+C and Ctrl+\ end the
        // game alone: the window stays for its last words.
        if (state.keep_open && (signal_number == SIGINT || signal_number == SIGQUIT)) {
            set_handler(signal_number, kernel::ignore_signal);
            continue;
        }
        if (is_fault_signal(signal_number)) {
            set_handler(signal_number, on_fault_signal);
            unblocked |= kernel::signal_bit(signal_number);
        } else {
            const long set = set_handler(signal_number, on_signal);
            if (signal_number == SIGCHLD) {
                state.game_end_signalled = set >= 0;
            }
            if (own_work) {
                unblocked |= kernel::signal_bit(signal_number);
            }
        }
    }
    if (kernel::unblock_signals(unblocked) < 0) {
        state.game_end_signalled = false;
    }
}

// In the game's process, before exec: every signal and the mask as at exec
// (an exec keeps of an action only whether the signal is ignored).
void give_signals_back() {
    for (int signal_number = 1; signal_number < signal_limit; ++signal_number) {
        if (state.changed[signal_number]) {
            set_handler(signal_number, state.ignored_at_exec[signal_number]
                                           ? kernel::ignore_signal
                                           : kernel::default_action);
        }
    }
    kernel::set_blocked_signals(state.mask_at_exec);
}

namespace {

// Stops this program by `signal_number`'s default action, whatever its
// disposition and mask, as the shell expects of a job; returns once
// continued (at once where the kernel discards the stop: in a process group
// that no shell is above).
void stop_as_a_job(int signal_number) {
    std::uintptr_t before = kernel::default_action;
    kernel::signal_handler(signal_number, before);
    set_handler(signal_number, kernel::default_action);
    kernel::signal_set mask = 0;
    const bool unblocked = kernel::unblock_signals(kernel::signal_bit(signal_number), &mask) >= 0;
    raise_signal(signal_number);
    if (unblocked) {
        kernel::set_blocked_signals(mask);
    }
    set_handler(signal_number, before);
}

} // namespace

// Ctrl+Z, or SIGTSTP from elsewhere: the game is stopped (by SIGSTOP,
// whatever it made of SIGTSTP), the terminal restored, and this program
// stops as the shell expects. Once continued, both go on where they were.
void suspend() {
    signal_game(SIGSTOP);
    restore_terminal();
    stop_as_a_job(SIGTSTP);
    take_terminal();
}

// The game's settings again and the game continued, once this program is in
// the terminal's foreground process group (continued by the shell's fg, say)
// or the settings need no change. Continued in the background (bg), it keeps
// the game stopped and stops again as a job does that would change the
// terminal's modes there, by SIGTTOU; where no stop comes, the watch tries
// again in a while.
void take_terminal() {
    if (!set_game_settings()) {
        signal_game(SIGSTOP);
        stop_as_a_job(SIGTTOU);
        if (!set_game_settings()) {
            state.waiting_for_terminal = true;
            return;
        }
    }
    state.waiting_for_terminal = false;
    signal_game(SIGCONT);
}

void take_signals() {
    std::uint8_t signals[64];
    const long got = kernel::read(state.signal_pipe[0], signals, sizeof signals);
    for (long i = 0; i < got; ++i) {
        switch (const int signal_number = signals[i]) {
        case SIGCONT:
            take_terminal();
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

} // namespace utf8_console
