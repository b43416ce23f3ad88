// The system calls of os/linux/kernel.hpp, each made right here with the
// processor's system call (cpu/<processor>/linux_calls.hpp, on the include
// path of a Linux build) and in the layouts of its kernel
// (linux_signals.hpp and linux_terminal.hpp: the processor's own where its
// folder has one, else os/linux/generic/'s): small enough that the link-time
// optimiser puts each one inline where it is called.
#include "os/linux/kernel.hpp"

#include "linux_calls.hpp"
#include "linux_signals.hpp"
#include "linux_terminal.hpp"
#include "os/linux/pair.hpp"

#include <csignal>
#include <ctime>
#include <limits>

namespace platform::kernel {

namespace {

namespace signals = linux_signals;

// The signals of `blocked` in the kernel's own signal set, word by word.
signals::signal_set kernel_set(signal_set blocked) {
    signals::signal_set set{};
    constexpr unsigned given_bits = std::numeric_limits<signal_set>::digits;
    for (unsigned word = 0; word * signals::set_word_bits < given_bits &&
                            word < sizeof set.words / sizeof set.words[0];
         ++word) {
        set.words[word] = static_cast<unsigned long>(blocked >> (word * signals::set_word_bits));
    }
    return set;
}

// The restorer, where the processor's sigaction has its place.
template <typename action>
void set_restorer(action& given) {
    if constexpr (requires { given.restorer; }) {
        if (processor::signal_restorer != nullptr) {
            given.flags |= signals::restorer_flag;
            given.restorer = processor::signal_restorer;
        }
    }
}

long word(const void* address) {
    return reinterpret_cast<long>(address);
}

// The signals of the kernel's own signal set, in the seam's.
signal_set given_set(const signals::signal_set& set) {
    signal_set given = 0;
    constexpr unsigned given_bits = std::numeric_limits<signal_set>::digits;
    for (unsigned word = 0; word * signals::set_word_bits < given_bits &&
                            word < sizeof set.words / sizeof set.words[0];
         ++word) {
        given |= static_cast<signal_set>(set.words[word]) << (word * signals::set_word_bits);
    }
    return given;
}

// rt_sigprocmask with `how`, the mask before into `before` if given.
long change_mask(long how, signal_set given, signal_set* before) {
    const signals::signal_set set = kernel_set(given);
    signals::signal_set old{};
    const long result = linux_calls::call(linux_calls::rt_sigprocmask, how, word(&set),
                                          before == nullptr ? 0 : word(&old), sizeof set);
    if (before != nullptr) {
        *before = given_set(old);
    }
    return result;
}

// readlinkat's and faccessat's folder: the working one (AT_FDCWD).
constexpr long working_folder = -100;

// A time of the kernel's (timespec, of a long each on every processor of
// the list: the 32-bit ones' calls take that of 32 bits).
struct kernel_time {
    long seconds;
    long nanoseconds;
};

} // namespace

long read(handle source, std::uint8_t* buffer, std::uint32_t size) {
    return linux_calls::call(linux_calls::read, source, word(buffer), static_cast<long>(size));
}

long write(handle target, const std::uint8_t* bytes, std::uint32_t size) {
    return linux_calls::call(linux_calls::write, target, word(bytes), static_cast<long>(size));
}

long wait(int descriptor, short events) {
    poll_record ready{descriptor, events, 0};
    return poll(&ready, 1, -1);
}

long terminal_attributes(int descriptor, void* attributes) {
    return control(descriptor, linux_terminal::get_settings, attributes);
}

long control(int descriptor, unsigned long request, void* record) {
    return linux_calls::call(linux_calls::ioctl, descriptor, static_cast<long>(request),
                             word(record));
}

long make_pipe(int ends[2], int flags) {
    return linux_calls::call(linux_calls::pipe2, word(ends), flags);
}

long read_link(const char* path, char* text, std::uint32_t size) {
    return linux_calls::call(linux_calls::readlinkat, working_folder, word(path), word(text),
                             static_cast<long>(size));
}

long access(const char* path, int mode) {
    return linux_calls::call(linux_calls::faccessat, working_folder, word(path), mode);
}

long poll(poll_record* records, std::uint32_t count, long timeout_ms) {
    kernel_time timeout{timeout_ms / 1000, timeout_ms % 1000 * 1000000};
    return linux_calls::call(linux_calls::ppoll, word(records), static_cast<long>(count),
                             timeout_ms < 0 ? 0 : word(&timeout), 0);
}

long long monotonic_ms() {
    kernel_time now{};
    const long failed = linux_calls::call(linux_calls::clock_gettime, CLOCK_MONOTONIC, word(&now));
    if (failed < 0) {
        return failed;
    }
    return static_cast<long long>(now.seconds) * 1000 + now.nanoseconds / 1000000;
}

long fork() {
    if constexpr (linux_calls::clone_takes_stack_first) {
        return linux_calls::call(linux_calls::clone, 0, SIGCHLD);
    } else {
        return linux_calls::call(linux_calls::clone, SIGCHLD, 0);
    }
}

long execute(const char* path, char* const* arguments, char* const* environment) {
    return linux_calls::call(linux_calls::execve, word(path), word(arguments), word(environment));
}

long wait_for(long process, int* status, int options) {
    return linux_calls::call(linux_calls::wait4, process, word(status), options, 0);
}

long kill(long process, int signal_number) {
    return linux_calls::call(linux_calls::kill, process, signal_number);
}

long process_group(long process) {
    return linux_calls::call(linux_calls::getpgid, process);
}

long set_limit(int resource, std::uint64_t limit) {
    const std::uint64_t limits[2] = {limit, limit};
    return linux_calls::call(linux_calls::prlimit64, 0, resource, word(limits), 0);
}

void exit_group(int status) {
    for (;;) {
        linux_calls::call(linux_calls::exit_group, status);
    }
}

long set_signal_action(int signal_number, const signal_action& action) {
    signals::action given{};
    given.handler = action.handler;
    // Every routine takes the siginfo_t and the ucontext_t, even where it
    // reads neither: the restorer makes rt_sigreturn, and for a handler
    // without them the kernels of 32-bit x86, 32-bit ARM and IBM Z lay out
    // the old frame of sigreturn instead, which rt_sigreturn would take for
    // a fault.
    const bool routine = action.handler != default_action && action.handler != ignore_signal;
    given.flags = (routine ? signals::information_flag : 0) |
                  (action.fault_handler ? signals::on_signal_stack_flag : 0);
    set_restorer(given);
    given.mask = kernel_set(action.blocked);
    return linux_calls::call(linux_calls::rt_sigaction, signal_number, word(&given), 0,
                             sizeof given.mask);
}

long signal_handler(int signal_number, std::uintptr_t& handler) {
    signals::action now{};
    const long result =
        linux_calls::call(linux_calls::rt_sigaction, signal_number, 0, word(&now), sizeof now.mask);
    handler = now.handler;
    return result;
}

long set_signal_stack(void* base, std::uintptr_t size) {
    signals::signal_stack stack{};
    stack.base = base;
    stack.size = size;
    return linux_calls::call(linux_calls::sigaltstack, word(&stack), 0);
}

long block_signals(signal_set blocked) {
    return change_mask(signals::block, blocked, nullptr);
}

long unblock_signals(signal_set unblocked, signal_set* before) {
    return change_mask(signals::unblock, unblocked, before);
}

// (Blocking none, the mask as it was.)
long blocked_signals(signal_set& blocked) {
    return change_mask(signals::block, 0, &blocked);
}

long set_blocked_signals(signal_set blocked, signal_set* before) {
    return change_mask(signals::set_mask, blocked, before);
}

long process_id() {
    return linux_calls::call(linux_calls::getpid);
}

long thread_id() {
    return linux_calls::call(linux_calls::gettid);
}

long send_signal(long process, long thread, int signal_number) {
    return linux_calls::call(linux_calls::tgkill, process, thread, signal_number);
}

} // namespace platform::kernel
