// The command-line runner's start, on a Linux host, built twice. As
// runner_start, the first line of tyrymbum.mjs names it, so the kernel
// starts it with the runner's path and the runner's arguments. As the
// folder's own program (build-web/tyrymbum), it is started with the game's
// arguments alone and plays the runner beside itself, of its own name and
// .mjs, as the kernel names its file (/proc/self/exe): the folder moved or
// copied anywhere runs, whatever its name, and no path of the tree it was
// built in is taken. It says in one line, with status 1, when a
// limit leaves node too little stack or address space to start (node would
// crash with no word), and otherwise becomes node on the runner, under node's
// permission model (reading files only): so started, node never opens its
// debugger on SIGUSR1, from its first instruction on, where otherwise the
// signal opens it to anyone on the machine until the runner could take it.
// From its own first instruction it holds back SIGUSR1 and ignores SIGPIPE
// and SIGXFSZ (whose failed write is the game's to report), the signals
// that the runner takes as meaning nothing, so that none ends node while it
// starts, before it could take them: the mask and the ignored signals are
// kept across the exec, and node keeps them so.
//
// node is given the runner's path after "--", as a path whatever its name,
// and no environment: none of node's own variables (NODE_OPTIONS and the
// others) changes what it runs or what it may do, and the game reads none.
// A closed standard descriptor, which node would open on /dev/null before
// the runner runs (the game reading an empty input, its output taken
// nowhere), is opened on /dev/null the other way round (for writing in place
// of input, for reading in place of output), so that the game's read or
// write fails as on the closed descriptor, with the game's own status.
//
// It is static, with no C library (the pair's own entry, os/linux/entry.cpp,
// and the processor's system call instruction), and takes a few hundred bytes
// of stack: at `ulimit -s 8`, where no dynamically linked program starts at
// all, `/bin/sh` included, it still says its line.
#include "linux_calls.hpp"
#include "os/linux/kernel.hpp"
#include "os/linux/start.hpp"

#include <csignal>
#include <cstdint>

#ifndef TYRYMBUM_NODE
#error "-DTYRYMBUM_NODE=\"...\" names the node program that the start becomes"
#endif

// 1 where the start is the folder's own program, which plays the runner
// beside itself.
#ifndef TYRYMBUM_RUNNER_BESIDE
#define TYRYMBUM_RUNNER_BESIDE 0
#endif

namespace {

namespace calls = platform::linux_calls;
namespace kernel = platform::kernel;

// The stack and the address space below which node cannot run the game, as
// RLIMIT_STACK and RLIMIT_AS count them (bytes; the same two numbers on every
// processor of the list).
constexpr long stack_limit = 3;
constexpr long address_space_limit = 9;
constexpr std::uint64_t least_stack = std::uint64_t{1024} * 1024;
constexpr std::uint64_t least_address_space = std::uint64_t{1024} * 1024 * 1024;

// prlimit64's value of no limit.
constexpr std::uint64_t unlimited = ~std::uint64_t{0};

// The current value of a limit; none where the kernel will not say.
std::uint64_t current_limit(long resource) {
    std::uint64_t limit[2] = {unlimited, unlimited}; // current, maximum
    calls::call(calls::prlimit64, 0, resource, 0, reinterpret_cast<long>(limit));
    return limit[0];
}

constexpr long error_output = 2;
constexpr long interrupted = -4; // EINTR

std::uint32_t length(const char* text) {
    std::uint32_t size = 0;
    while (text[size] != '\0') {
        ++size;
    }
    return size;
}

// Writes the pieces of one line to standard error, each whole unless the
// descriptor fails, and ends the process with `status`.
[[noreturn]] void say_and_end(int status, const char* const* pieces) {
    for (; *pieces != nullptr; ++pieces) {
        const char* rest = *pieces;
        for (std::uint32_t size = length(rest); size > 0;) {
            const long wrote =
                calls::call(calls::write, error_output, reinterpret_cast<long>(rest), size);
            if (wrote == interrupted) {
                continue;
            }
            if (wrote <= 0) {
                break;
            }
            rest += wrote;
            size -= static_cast<std::uint32_t>(wrote);
        }
    }
    calls::call(calls::exit_group, status);
    __builtin_unreachable();
}

[[noreturn]] void say_and_end(int status, const char* line) {
    const char* const pieces[] = {line, nullptr};
    say_and_end(status, pieces);
}

// node's options before the runner: the permission model, reading files only,
// no warning that the model is experimental, the engine's optimized code for
// a function that runs often made at once, not by a thread of its own (which,
// on a single or busy processor, gets its turn only after milliseconds more
// of the slower code: some 4 % of a long session's time on one core, none on
// two), and the end of the options.
constexpr const char* node_options[] = {"--experimental-permission", "--allow-fs-read=*",
                                        "--no-warnings", "--no-concurrent-recompilation", "--"};
constexpr long option_count = sizeof node_options / sizeof node_options[0];

constexpr long not_there = -2; // ENOENT

// SIGUSR1, held back from the first instruction on (added to the mask, which
// node keeps held), and the two signals of a failed write, ignored from then
// on as node itself ignores them.
constexpr kernel::signal_set held_signals = kernel::signal_bit(SIGUSR1);
constexpr int ignored_signals[] = {SIGPIPE, SIGXFSZ};

// ppoll's record of a descriptor, and its answer for one that is not open.
struct poll_record {
    std::int32_t descriptor;
    std::int16_t events;
    std::int16_t answer;
};
constexpr std::int16_t not_open = 0x20; // POLLNVAL
struct poll_time {
    long seconds;
    long nanoseconds;
};

constexpr long here = -100; // AT_FDCWD
constexpr long reading = 0; // O_RDONLY
constexpr long writing = 1; // O_WRONLY

// Each closed standard descriptor opened on /dev/null the other way round:
// openat gives the lowest free descriptor, the closed one itself, as the
// lower ones are open by then. (Where /dev/null cannot be opened, it stays
// closed, and node opens it as it does.)
void stand_in_for_closed_descriptors() {
    poll_record standard[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    poll_time now = {0, 0};
    if (calls::call(calls::ppoll, reinterpret_cast<long>(standard), 3, reinterpret_cast<long>(&now),
                    0) < 0) {
        return;
    }
    for (const poll_record& record : standard) {
        if ((record.answer & not_open) != 0) {
            calls::call(calls::openat, here, reinterpret_cast<long>("/dev/null"),
                        record.descriptor == 0 ? writing : reading);
        }
    }
}

// The ending of the runner's name, by which node takes it as the ES module
// it is.
constexpr char ending[] = ".mjs";

// Whether the runner's name ends in `ending`.
bool named_as_a_module(const char* path) {
    const std::uint32_t size = length(path);
    constexpr std::uint32_t ending_size = sizeof ending - 1;
    if (size <= ending_size || path[size - ending_size - 1] == '/') {
        return false;
    }
    for (std::uint32_t at = 0; at < ending_size; ++at) {
        if (path[size - ending_size + at] != ending[at]) {
            return false;
        }
    }
    return true;
}

// The runner beside the program: the program's own path (as the kernel
// names the file it runs, its links followed) and ".mjs". The path is kept
// here, not on the stack, which may be a few KiB in all.
constexpr long own_path_room = 4096;
char runner_beside[own_path_room + 8];
constexpr long readable = 4; // R_OK

const char* find_runner_beside() {
    const long size = calls::call(calls::readlinkat, here, reinterpret_cast<long>("/proc/self/exe"),
                                  reinterpret_cast<long>(runner_beside), own_path_room);
    if (size <= 0 || size >= own_path_room) {
        say_and_end(3, "tyrymbum: cannot find the folder this program lies in "
                       "(/proc/self/exe cannot be read)\n");
    }
    for (long at = 0; at < static_cast<long>(sizeof ending); ++at) {
        runner_beside[size + at] = ending[at];
    }
    if (calls::call(calls::faccessat, here, reinterpret_cast<long>(runner_beside), readable) != 0) {
        say_and_end(3, "tyrymbum: the runner beside this program (its name and .mjs) is not "
                       "there or cannot be read\n");
    }
    return runner_beside;
}

} // namespace

namespace platform {

// The process after its entry: argc, the arguments and a null, then the
// environment and a null, above the stack pointer the kernel gave it.
void start_process(std::uintptr_t stack_top, std::uintptr_t) {
    kernel::block_signals(held_signals);
    for (const int signal_number : ignored_signals) {
        kernel::set_signal_action(signal_number, {kernel::ignore_signal, 0, 0});
    }
    auto* initial = reinterpret_cast<char**>(stack_top);
    const long argument_count = reinterpret_cast<long>(initial[0]);
    char** arguments = initial + 1;
    if (TYRYMBUM_RUNNER_BESIDE == 0 && argument_count < 2) {
        say_and_end(2, "usage: runner_start RUNNER.mjs [ARGUMENT...] (the first line of the "
                       "runner names this program)\n");
    }
    if (TYRYMBUM_RUNNER_BESIDE == 0 && !named_as_a_module(arguments[1])) {
        say_and_end(2, "tyrymbum: the runner's file name must end in .mjs, by which node "
                       "takes it as the module it is\n");
    }
    // (No limit is the largest value of all.)
    if (current_limit(stack_limit) < least_stack) {
        say_and_end(1, "tyrymbum: the stack limit (ulimit -s) is below the 1024 KiB that node "
                       "needs to run the game\n");
    }
    if (current_limit(address_space_limit) < least_address_space) {
        say_and_end(1, "tyrymbum: the address space limit (ulimit -v) is too small for node to "
                       "run the game\n");
    }
    // The runner: the first argument, or for the folder's program the
    // runner beside it, whose arguments are all the program's own.
    const char* const runner = TYRYMBUM_RUNNER_BESIDE != 0 ? find_runner_beside() : arguments[1];
    const long first_argument = TYRYMBUM_RUNNER_BESIDE != 0 ? 1 : 2;
    stand_in_for_closed_descriptors();

    // node, its options, the runner, the runner's arguments and a null. The
    // stack has room for the copy: the kernel lets the arguments take a
    // quarter of its limit at most.
    const long runner_argument_count =
        argument_count > first_argument ? argument_count - first_argument : 0;
    const long count = 2 + option_count + runner_argument_count;
    auto** node_arguments = static_cast<const char**>(
        __builtin_alloca(sizeof(char*) * static_cast<unsigned long>(count + 1)));
    node_arguments[0] = TYRYMBUM_NODE;
    for (long option = 0; option < option_count; ++option) {
        node_arguments[1 + option] = node_options[option];
    }
    node_arguments[1 + option_count] = runner;
    for (long argument = 0; argument < runner_argument_count; ++argument) {
        node_arguments[2 + option_count + argument] = arguments[first_argument + argument];
    }
    node_arguments[count] = nullptr;
    const char* const no_environment[] = {nullptr};
    const long failure =
        calls::call(calls::execve, reinterpret_cast<long>(TYRYMBUM_NODE),
                    reinterpret_cast<long>(node_arguments), reinterpret_cast<long>(no_environment));
    // As a shell says it: 127 where node is not there, 126 where it cannot
    // be run.
    const char* const pieces[] = {
        "tyrymbum: cannot start node (", TYRYMBUM_NODE,
        failure == not_there ? "): it is not there\n" : "): it cannot be run\n", nullptr};
    say_and_end(failure == not_there ? 127 : 126, pieces);
}

} // namespace platform
