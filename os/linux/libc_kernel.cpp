// The system calls of os/linux/kernel.hpp made through the C library, for a
// Linux build with it: each gives the kernel's result, the negated errno of a
// failure included, as the program's own calls do.
#include "os/linux/kernel.hpp"

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace platform::kernel {

namespace {

// The C library gives -1 and keeps the cause in errno, so this must run straight after the call,
// before another can change errno. A read interrupted by a signal gives -1 with errno 4 and comes
// out as -4, the -EINTR that read_file tests for.
long result(long value) {
    return value < 0 ? -errno : value;
}

} // namespace

long read(handle source, std::uint8_t* buffer, std::uint32_t size) {
    return result(::read(static_cast<int>(source), buffer, size));
}

long write(handle target, const std::uint8_t* bytes, std::uint32_t size) {
    return result(::write(static_cast<int>(target), bytes, size));
}

// Without a timeout it waits as long as it takes. A signal ends the wait early with -EINTR, which
// wait_until_ready answers by waiting again.
long wait(int descriptor, short events) {
    pollfd ready{descriptor, events, 0};
    return result(ppoll(&ready, 1, nullptr, nullptr));
}

long terminal_attributes(int descriptor, void* attributes) {
    return result(ioctl(descriptor, TCGETS, attributes));
}

long control(int descriptor, unsigned long request, void* record) {
    return result(ioctl(descriptor, request, record));
}

long make_pipe(int ends[2], int flags) {
    return result(pipe2(ends, flags));
}

// The result is the number of bytes placed in `text`, with no null after them; a longer target is
// cut at `size`.
long read_link(const char* path, char* text, std::uint32_t size) {
    return result(readlink(path, text, size));
}

long access(const char* path, int mode) {
    return result(::access(path, mode));
}

long poll(poll_record* records, std::uint32_t count, long timeout_ms) {
    static_assert(sizeof(poll_record) == sizeof(pollfd));
    // 1500 ms becomes 1 s and 500000000 ns. A negative time is never passed on: ppoll then gets a
    // null timeout and waits without limit.
    timespec timeout{timeout_ms / 1000, timeout_ms % 1000 * 1000000};
    return result(ppoll(reinterpret_cast<pollfd*>(records), count,
                        timeout_ms < 0 ? nullptr : &timeout, nullptr));
}

long long monotonic_ms() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        return -errno;
    }
    // Widened before the multiplication, so that a 32-bit time does not overflow. The part below a
    // millisecond is dropped: 12 s and 345678901 ns give 12345.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

long fork() {
    return result(::fork());
}

// Returns only on failure, as success replaces the program.
long execute(const char* path, char* const* arguments, char* const* environment) {
    return result(execve(path, arguments, environment));
}

long wait_for(long process, int* status, int options) {
    return result(waitpid(static_cast<pid_t>(process), status, options));
}

long kill(long process, int signal_number) {
    return result(::kill(static_cast<pid_t>(process), signal_number));
}

long process_group(long process) {
    return result(getpgid(static_cast<pid_t>(process)));
}

long set_limit(int resource, std::uint64_t limit) {
    // The soft and the hard limit both, so an unprivileged process cannot raise it again
    // afterwards.
    const rlimit limits{limit, limit};
    return result(setrlimit(static_cast<__rlimit_resource>(resource), &limits));
}

void exit_group(int status) {
    // Ends the process without the atexit routines or a flush of stdio's buffers.
    _exit(status);
}

long set_signal_action(int signal_number, const signal_action& action) {
    struct sigaction given {};
    given.sa_handler = reinterpret_cast<void (*)(int)>(action.handler);
    given.sa_flags = action.fault_handler ? SA_SIGINFO | SA_ONSTACK : 0;
    sigemptyset(&given.sa_mask);
    for (int blocked = 1; blocked <= 64; ++blocked) {
        if ((action.blocked & signal_bit(blocked)) != 0) {
            sigaddset(&given.sa_mask, blocked);
        }
    }
    return result(sigaction(signal_number, &given, nullptr));
}

long signal_handler(int signal_number, std::uintptr_t& handler) {
    struct sigaction now {};
    const long done = result(sigaction(signal_number, nullptr, &now));
    // After a failed call `now` is still all zero, so the handler reads as 0; only the result
    // tells the two apart.
    handler = reinterpret_cast<std::uintptr_t>(now.sa_handler);
    return done;
}

long set_signal_stack(void* base, std::uintptr_t size) {
    stack_t stack{};
    stack.ss_sp = base;
    stack.ss_size = size;
    return result(sigaltstack(&stack, nullptr));
}

namespace {

// Carries a signal_set into the C library's sigset_t and the former mask back, one signal at a
// time, as the two types need not share a layout.
long change_mask(int how, signal_set signals, signal_set* before) {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number = 1; signal_number <= 64; ++signal_number) {
        if ((signals & signal_bit(signal_number)) != 0) {
            sigaddset(&set, signal_number);
        }
    }
    sigset_t old;
    // Emptied first, so that a failed call hands back an empty set and not indeterminate bits.
    sigemptyset(&old);
    const long done = result(sigprocmask(how, &set, &old));
    if (before != nullptr) {
        *before = 0;
        for (int signal_number = 1; signal_number <= 64; ++signal_number) {
            // Compared with 1 because sigismember gives -1, also non-zero, for a number it
            // rejects.
            if (sigismember(&old, signal_number) == 1) {
                *before |= signal_bit(signal_number);
            }
        }
    }
    return done;
}

} // namespace

long blocked_signals(signal_set& signals) {
    // Blocking no further signals leaves the mask as it is and yields the present one.
    return change_mask(SIG_BLOCK, 0, &signals);
}

long set_blocked_signals(signal_set signals, signal_set* before) {
    return change_mask(SIG_SETMASK, signals, before);
}

long block_signals(signal_set signals) {
    return change_mask(SIG_BLOCK, signals, nullptr);
}

long unblock_signals(signal_set signals, signal_set* before) {
    return change_mask(SIG_UNBLOCK, signals, before);
}

long process_id() {
    return getpid();
}

long thread_id() {
    return gettid();
}

long send_signal(long process, long thread, int signal_number) {
    // Naming the process as well keeps the signal from a thread of another process that has since
    // been given the same id.
    return result(tgkill(static_cast<pid_t>(process), static_cast<pid_t>(thread), signal_number));
}

} // namespace platform::kernel
