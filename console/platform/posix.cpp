// The platform calls over POSIX descriptors 0, 1 and 2. Each call behaves as
// its synchronous Windows counterpart does, so the runtime above is the same
// on both systems; errno is translated once, into the Windows code of the
// same meaning, when a call fails.
#include "platform.hpp"

#include "console/startup.hpp"

#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

// The stack pointer at process entry, kept by the C library: no frame of the
// process lies above it.
extern "C" void* __libc_stack_end; // NOLINT(bugprone-reserved-identifier): its name

namespace platform {

namespace {

std::uint32_t last_error;

struct errno_meaning {
    int errno_value;
    std::uint32_t windows_code;
};

constexpr errno_meaning errno_table[] = {
    {EPERM, 5},    // ERROR_ACCESS_DENIED
    {EACCES, 5},   // ERROR_ACCESS_DENIED
    {EBADF, 6},    // ERROR_INVALID_HANDLE
    {ENOMEM, 8},   // ERROR_NOT_ENOUGH_MEMORY
    {EROFS, 19},   // ERROR_WRITE_PROTECT
    {ENXIO, 21},   // ERROR_NOT_READY
    {EIO, 31},     // ERROR_GEN_FAILURE
    {ENOSPC, 112}, // ERROR_DISK_FULL
    {EFBIG, 112},  // ERROR_DISK_FULL
    {EPIPE, 109},  // ERROR_BROKEN_PIPE
    {EINVAL, 87},  // ERROR_INVALID_PARAMETER
    {EISDIR, 87},  // ERROR_INVALID_PARAMETER
};

constexpr std::uint32_t error_gen_failure = 31;

bool fail(int errno_value) {
    last_error = error_gen_failure;
    for (const errno_meaning& row : errno_table) {
        if (row.errno_value == errno_value) {
            last_error = row.windows_code;
        }
    }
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

// Writes every byte or fails, as a synchronous write of a file does; a failure
// after part of the bytes went out leaves `written` short of `size`.
bool write_file(handle target, const std::uint8_t* bytes, std::uint32_t size,
                std::uint32_t& written) {
    written = 0;
    while (written < size) {
        const ssize_t put = write(static_cast<int>(target), bytes + written, size - written);
        if (put > 0) {
            written += static_cast<std::uint32_t>(put);
            continue;
        }
        if (put == 0) {
            return fail(EIO);
        }
        if (errno == EINTR) {
            continue;
        }
        if ((errno == EAGAIN || errno == EWOULDBLOCK) &&
            wait_until_ready(static_cast<int>(target), POLLOUT)) {
            continue;
        }
        return fail(errno);
    }
    return true;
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

std::uintptr_t thread_stack_top() {
    return reinterpret_cast<std::uintptr_t>(__libc_stack_end);
}

// Every routine keeps a frame record at its frame pointer: the caller's frame
// pointer, then the return address into the caller.
bool unwind_frame(frame_cursor& cursor, std::uintptr_t floor, std::uintptr_t top) {
    constexpr std::uintptr_t record_size = 2 * sizeof(std::uintptr_t);
    const std::uintptr_t frame = cursor.fp;
    if (frame < cursor.sp || frame < floor || frame >= top || top - frame < record_size ||
        frame % alignof(std::uintptr_t) != 0) {
        return false;
    }
    const auto* record = reinterpret_cast<const std::uintptr_t*>(frame);
    cursor = {record[1], frame + record_size, record[0]};
    return true;
}

namespace {

exception_filter installed_filter;

// The handler runs here, so that a stack overflow still gets its report.
alignas(16) std::uint8_t fault_stack[64 * 1024];

constexpr int fault_signals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL, SIGTRAP, SIGSYS};

// A fault this close to the stack pointer (below it, or within the page above
// it that a frame being set up touches) is the stack running into its guard
// area; anything else is an ordinary access violation.
constexpr std::uintptr_t guard_reach = std::uintptr_t{1024} * 1024;

constexpr std::uintptr_t page_size = 4096;

std::uint32_t exception_code(int signal_number, const siginfo_t& info,
                             std::uintptr_t stack_pointer) {
    switch (signal_number) {
    case SIGFPE:
        switch (info.si_code) {
        case FPE_INTDIV:
            return 0xC0000094; // STATUS_INTEGER_DIVIDE_BY_ZERO
        case FPE_FLTDIV:
            return 0xC000008E; // STATUS_FLOAT_DIVIDE_BY_ZERO
        case FPE_FLTSUB:
            return 0xC000008C; // STATUS_ARRAY_BOUNDS_EXCEEDED
        case FPE_INTOVF:
            return 0xC0000095; // STATUS_INTEGER_OVERFLOW
        case FPE_FLTOVF:
            return 0xC0000091; // STATUS_FLOAT_OVERFLOW
        case FPE_FLTUND:
            return 0xC0000093; // STATUS_FLOAT_UNDERFLOW
        case FPE_FLTRES:
            return 0xC000008F; // STATUS_FLOAT_INEXACT_RESULT
        default:
            return 0xC0000090; // STATUS_FLOAT_INVALID_OPERATION
        }
    case SIGSEGV: {
        const auto address = reinterpret_cast<std::uintptr_t>(info.si_addr);
        if (address < stack_pointer + page_size && address + guard_reach > stack_pointer) {
            return 0xC00000FD; // STATUS_STACK_OVERFLOW
        }
        return 0xC0000005; // STATUS_ACCESS_VIOLATION
    }
    case SIGBUS:
        return 0xC0000005; // STATUS_ACCESS_VIOLATION
    case SIGILL:
        if (info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG) {
            return 0xC0000096; // STATUS_PRIVILEGED_INSTRUCTION
        }
        return 0xC000001D; // STATUS_ILLEGAL_INSTRUCTION
    case SIGSYS:
        return 0xC000001C; // STATUS_INVALID_SYSTEM_SERVICE
    default:
        return 0x80000003; // STATUS_BREAKPOINT
    }
}

// The default action for the signal, at once: the handler is gone and the
// signal is sent again, to be delivered when the handler returns.
void leave_to_default(int signal_number) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);
}

// Runs on fault_stack with every fault signal blocked, so that a fault inside
// it, or inside the report it leads to, ends the process by the default
// action instead of coming back here.
void on_fault(int signal_number, siginfo_t* info, void* context) {
    if (installed_filter == nullptr) {
        leave_to_default(signal_number);
        return;
    }
    const mcontext_t& registers = static_cast<ucontext_t*>(context)->uc_mcontext;
    const auto stack_pointer = static_cast<std::uintptr_t>(registers.gregs[REG_RSP]);
    fault_record fault{};
    fault.code = exception_code(signal_number, *info, stack_pointer);
    fault.at.pc = static_cast<std::uintptr_t>(registers.gregs[REG_RIP]);
    fault.at.sp = stack_pointer;
    fault.at.fp = static_cast<std::uintptr_t>(registers.gregs[REG_RBP]);
    if (fault.code == 0xC00000FD) {
        // Nothing below the page above the faulting address is mapped.
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        const std::uintptr_t mapped = (address | (page_size - 1)) + 1;
        fault.at.sp = mapped > stack_pointer ? mapped : stack_pointer;
    }
    if (installed_filter(fault) == exception_continue_search) {
        leave_to_default(signal_number);
        return;
    }
    if (fault.continue_at != nullptr) {
        fault.continue_at();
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
    stack_t alternate{};
    alternate.ss_sp = fault_stack;
    alternate.ss_size = sizeof fault_stack;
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
}

} // namespace platform

// The process entry. A write to a pipe whose reader has gone must fail like
// any other write (run-time error 101) instead of killing the process.
int main() {
    signal(SIGPIPE, SIG_IGN);
    console::start_program();
}
