// The platform calls on Linux, over descriptors 0, 1 and 2. Each call
// behaves as its synchronous Windows counterpart does, so the runtime above
// is the same on both systems; errno is translated once, into the Windows
// code of the same meaning, when a call fails. The conventions are Linux's:
// a signal that a process sent has a code that is not positive.
#include "os/linux/pair.hpp"
#include "os/posix/posix_codes.hpp"
#include "platform/platform.hpp"
#include "platform/processor.hpp"
#include "platform/write_hook.hpp"

#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

std::uint32_t last_error;

bool fail(int errno_value) {
    last_error = windows_error_of(errno_value);
    return false;
}

// A descriptor opened non-blocking would make read and write return at once;
// waiting here keeps them synchronous, as the Windows calls are.
bool wait_until_ready(int descriptor, short events) {
    pollfd ready{descriptor, events, 0};
    while (poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

handle get_std_handle(std_handle_id which) {
    switch (which) {
    case std_input_handle:
        return STDIN_FILENO;
    case std_output_handle:
        return STDOUT_FILENO;
    case std_error_handle:
        return STDERR_FILENO;
    }
    return -1;
}

bool read_file(handle source, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& count) {
    count = 0;
    for (;;) {
        const ssize_t got = read(static_cast<int>(source), buffer, size);
        if (got >= 0) {
            count = static_cast<std::uint32_t>(got);
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        if ((errno == EAGAIN || errno == EWOULDBLOCK) &&
            wait_until_ready(static_cast<int>(source), POLLIN)) {
            continue;
        }
        return fail(errno);
    }
}

namespace {

// What follows a write that did not take every byte at once: the rest is
// written, after an interruption or a wait for room, until it is all out or
// a call fails. Gives the number of bytes that did not go out: 0 when all
// did. Out of line, so that the common case stays small; and what it gives
// is all that its caller needs afterwards, so that the common case keeps
// nothing aside for it.
[[gnu::noinline, gnu::cold]] std::uint32_t write_rest(handle target, const std::uint8_t* bytes,
                                                      std::uint32_t size, long result) {
    const int descriptor = static_cast<int>(target);
    std::uint32_t written = 0;
    for (;;) {
        if (result > 0) {
            written += static_cast<std::uint32_t>(result);
            if (written == size) {
                return 0;
            }
        } else if (result == 0) {
            fail(EIO);
            return size - written;
        } else if (result == -EAGAIN || result == -EWOULDBLOCK) {
            if (!wait_until_ready(descriptor, POLLOUT)) {
                fail(errno);
                return size - written;
            }
        } else if (result != -EINTR) {
            fail(static_cast<int>(-result));
            return size - written;
        }
        result = processor::system_write(target, bytes + written, size - written);
    }
}

} // namespace

// Writes every byte or fails, as a synchronous write of a file does; a failure
// after part of the bytes went out leaves `written` short of `size`. The
// common case is one system call that takes every byte.
bool write_file(handle target, const std::uint8_t* bytes, std::uint32_t size,
                std::uint32_t& written) {
    run_write_hook(target);
    const long result = processor::system_write(target, bytes, size);
    if (result == static_cast<long>(size)) {
        written = size;
        return true;
    }
    const std::uint32_t missing = write_rest(target, bytes, size, result);
    written = size - missing;
    return missing == 0;
}

std::uint32_t get_last_error() {
    return last_error;
}

bool get_console_mode(handle target) {
    return isatty(static_cast<int>(target)) == 1;
}

// A terminal has no output code page to ask; 0 is none of the Unicode pages,
// so a short write to a terminal is never excused.
std::uint32_t get_console_output_cp() {
    return 0;
}

void exit_process(std::uint32_t status) {
    _exit(static_cast<int>(status));
}

namespace {

exception_filter installed_filter;

// The handler runs on its own stack, so that a stack overflow still gets its
// report. A converted stack overflow is raised on the lower half of the same
// stack, below the handler's frames: the system knows it as the thread's
// signal stack, and a fault during the report is delivered below it.
alignas(16) std::uint8_t handler_stack[64 * 1024];

constexpr int fault_signals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL, SIGTRAP, SIGSYS};

// The system's page size, read when the handlers are installed.
std::uintptr_t page_size;

// Below the faulting routine's stack pointer lie bytes that it may still use
// (a red zone: 128 bytes in the widest convention): the raise begins below
// them.
constexpr std::uintptr_t below_fault = 256;

// The default action for the signal, at once: the handler is gone and the
// signal is sent again, to be delivered when the handler returns.
void leave_to_default(int signal_number) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);
}

// Runs on handler_stack with every fault signal blocked. A fault taken over is
// not raised here: the thread leaves the handler, with its signal mask as it
// was at the fault, and goes on in the filter's routine. So a fault while the
// report is written comes back here like the first.
void on_fault(int signal_number, siginfo_t* info, void* context) {
    // A signal that a process sent (kill, sigqueue, raise) is no fault of
    // this one: its code is not positive, and it gets the default action.
    if (installed_filter == nullptr || info->si_code <= 0) {
        leave_to_default(signal_number);
        return;
    }
    fault_record fault{};
    fault.at = processor::fault_position(context);
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    fault.code = exception_code_of(signal_number, info->si_code, address, fault.at.sp, page_size);
    if (signal_number == SIGTRAP) {
        fault.at.pc = processor::breakpoint_address(fault.at.pc);
    }
    if (fault.code == status_stack_overflow) {
        // Nothing below the page above the faulting address is mapped.
        const std::uintptr_t mapped = (address | (page_size - 1)) + 1;
        fault.at.sp = mapped > fault.at.sp ? mapped : fault.at.sp;
    }
    if (installed_filter(fault) == exception_continue_search) {
        leave_to_default(signal_number);
        return;
    }
    if (fault.continue_at != nullptr) {
        const std::uintptr_t stack =
            fault.code == status_stack_overflow
                ? reinterpret_cast<std::uintptr_t>(handler_stack + sizeof handler_stack / 2)
                : fault.at.sp - below_fault;
        processor::set_position(context, processor::entry_position(fault.continue_at, stack));
    }
}

} // namespace

// Installing sets up the signal handlers once; removing only forgets the
// filter, and a fault after that goes to the default action from the handler.
void set_unhandled_exception_filter(exception_filter filter) {
    const bool first = installed_filter == nullptr && filter != nullptr;
    installed_filter = filter;
    static bool handlers_set;
    if (!first || handlers_set) {
        return;
    }
    handlers_set = true;
    page_size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    stack_t alternate{};
    alternate.ss_sp = handler_stack;
    alternate.ss_size = sizeof handler_stack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal_number : fault_signals) {
        sigaddset(&action.sa_mask, signal_number);
    }
    for (int signal_number : fault_signals) {
        sigaction(signal_number, &action, nullptr);
    }
    // A parent may start the process with fault signals blocked, and a fault
    // of a blocked signal ends it at once, with no handler: they are
    // unblocked here, so that every fault reaches the handler.
    sigprocmask(SIG_UNBLOCK, &action.sa_mask, nullptr);
}

} // namespace platform

// The trampoline names game_main only in its assembly, which the link-time
// optimiser does not read: this reference keeps the routine in the program.
[[gnu::used]] static void (*const keep_game_main)() = game_main;

// The process entry. A write to a pipe whose reader has gone, or past the
// file-size limit, must fail like any other write (run-time error 101)
// instead of killing the process.
int main() {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    start_main();
}
