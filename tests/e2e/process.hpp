// Runs the game executable as a separate process with chosen bytes on its
// standard input and with each standard descriptor connected, closed or
// broken as a case needs; collects its output and exit status.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// The executables under test: TYRYMBUM_EXECUTABLE and TYRYMBUM_FAULT_PROGRAM
// from the environment when set, otherwise the ones this build made.
std::string executable();
std::string fault_program();

// True when the executables under test are Windows programs, run through the
// launcher named by TYRYMBUM_LAUNCHER (Wine).
bool testing_windows();

// True when the executables under test are the runners of WebAssembly
// modules, programs that start node on themselves.
bool testing_web();

// True when the executables under test are run by qemu-user (the launcher).
bool testing_under_qemu();

// write_only: a file opened for writing only; socket: a stream socket never
// connected; hung_up_terminal: a terminal (not the program's controlling
// one) that hangs up while the program waits to read it;
// socket_reset_by_peer: a TCP connection whose peer sends the input and then,
// in place of closing it, resets it. terminal: a pseudo-terminal in line mode
// that takes UTF-8 (IUTF8), with no echo and no output processing: the input
// is typed there, and ended by the terminal's end-of-file character.
enum class input_from {
    pipe,
    file,
    closed,
    write_only,
    directory,
    socket,
    hung_up_terminal,
    socket_reset_by_peer,
    terminal,
};
// past_size_limit: a file, with a file-size limit of size_limit bytes for the
// program; what it holds at the end is the output collected.
// slow_socket: a non-blocking TCP connection with the smallest buffers, read
// a little at a time, so that writes find room for part of their bytes only.
// terminal: the terminal of input_from::terminal, whose screen is the output
// collected (standard output's and standard error's alike).
enum class output_to {
    pipe,
    closed,
    full_device,
    closed_pipe,
    past_size_limit,
    slow_socket,
    terminal
};

struct process_setup {
    std::string input;
    input_from in = input_from::pipe;
    output_to out = output_to::pipe;
    output_to err = output_to::pipe;
    // Non-zero: standard input stays open, and once the first output has
    // arrived the process is sent this signal; the input is written after
    // it, and after `after_signal` has run with the process's id.
    int signal_after_output = 0;
    std::function<void(int)> after_signal = {};
    // Standard input and output non-blocking in the program, and the input
    // held back for a second, so that reads and writes find nothing to do.
    bool nonblocking = false;
    // Started with SIGSEGV, SIGFPE, SIGILL and SIGTRAP blocked, as a parent
    // may leave them.
    bool fault_signals_blocked = false;
    // Non-zero: the program's stack size limit, in KiB.
    unsigned stack_limit_kib = 0;
    // Started with no environment variables at all, as `env -i` starts it.
    bool empty_environment = false;
    // Entries (NAME=VALUE) added to the environment the program starts with.
    std::vector<std::string> environment = {};
    // Non-empty: the program is started by this command, with the program
    // (or its launcher) and its arguments after it, as a tracer starts it.
    std::vector<std::string> started_by = {};
    std::string program = executable();
    unsigned size_limit = 0;
    // A program still running then is killed.
    std::chrono::seconds time_limit = std::chrono::seconds(20);
    // Non-empty, with input through a pipe or socket: the input is written in
    // these pieces instead, the first once the program has written
    // something, each next one `piece_pause` after the one before has gone
    // in; the input ends `piece_pause` after the last.
    std::vector<std::string> input_pieces = {};
    std::chrono::milliseconds piece_pause{0};
};

struct process_result {
    // The exit status, or 1000 + signal number; a program still running at
    // the time limit is killed, and shows as 1000 + SIGKILL.
    int status = -1;
    std::string out;
    // (Without the line that qemu-user adds of its own when the program dies
    // by a signal.)
    std::string err;
};

process_result run_game(const process_setup& setup);

// True when the executables under test are run by a launcher of any kind.
bool testing_with_launcher();

// The system calls that a run of `setup` makes, by strace: how many times
// each, by name.
std::map<std::string, int> system_calls_of(const process_setup& setup);

// A run of `setup` under strace, which fails the calls that `injections`
// name (each an -e inject= set of strace, e.g. "write:error=EIO:when=3").
process_result run_with_failures(process_setup setup, const std::vector<std::string>& injections);

} // namespace e2e
