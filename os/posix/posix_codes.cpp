#include "os/posix/posix_codes.hpp"

#include "platform/codes.hpp"

#include <cerrno>
#include <csignal>

namespace platform {

namespace {

struct errno_meaning {
    int errno_value;
    std::uint32_t windows_code;
};

constexpr errno_meaning errno_table[] = {
    {EPERM, error_access_denied},      {EACCES, error_access_denied},
    {EBADF, error_invalid_handle},     {ENOMEM, error_not_enough_memory},
    {EROFS, error_write_protect},      {ENXIO, error_not_ready},
    {EIO, error_gen_failure},          {ENOSPC, error_disk_full},
    {EFBIG, error_disk_full},          {EPIPE, error_broken_pipe},
    {EINVAL, error_invalid_parameter}, {EISDIR, error_invalid_parameter},
};

struct signal_meaning {
    int signal_number;
    int si_code; // any_code: every code that no other row of the signal names
    std::uint32_t exception;
};

constexpr int any_code = -1000;

constexpr signal_meaning signal_table[] = {
    {SIGFPE, FPE_INTDIV, status_integer_divide_by_zero},
    {SIGFPE, FPE_FLTDIV, status_float_divide_by_zero},
    {SIGFPE, FPE_FLTSUB, status_array_bounds_exceeded},
    {SIGFPE, FPE_INTOVF, status_integer_overflow},
    {SIGFPE, FPE_FLTOVF, status_float_overflow},
    {SIGFPE, FPE_FLTUND, status_float_underflow},
    {SIGFPE, FPE_FLTRES, status_float_inexact_result},
    {SIGFPE, any_code, status_float_invalid_operation},
    {SIGILL, ILL_PRVOPC, status_privileged_instruction},
    {SIGILL, ILL_PRVREG, status_privileged_instruction},
    {SIGILL, any_code, status_illegal_instruction},
    {SIGSEGV, any_code, status_access_violation},
    {SIGBUS, any_code, status_access_violation},
    {SIGSYS, any_code, status_invalid_system_service},
    {SIGTRAP, any_code, status_breakpoint},
};

// A fault this close to the stack pointer (below it, or within the page above
// it that a frame being set up touches) is the stack running into its guard
// area; anything else is an ordinary access violation.
constexpr std::uintptr_t guard_reach = std::uintptr_t{1024} * 1024;

} // namespace

std::uint32_t windows_error_of(int errno_value) {
    for (const errno_meaning& row : errno_table) {
        if (row.errno_value == errno_value) {
            return row.windows_code;
        }
    }
    return error_gen_failure;
}

std::uint32_t exception_code_of(int signal_number, int si_code, std::uintptr_t address,
                                std::uintptr_t stack_pointer, std::uintptr_t page_size) {
    // Distances, not sums: a stack near the top of the address space (a
    // 32-bit process on a 64-bit kernel) must not wrap around.
    const bool near_stack = address >= stack_pointer ? address - stack_pointer < page_size
                                                     : stack_pointer - address < guard_reach;
    if (signal_number == SIGSEGV && near_stack) {
        return status_stack_overflow;
    }
    for (const signal_meaning& row : signal_table) {
        if (row.signal_number == signal_number &&
            (row.si_code == si_code || row.si_code == any_code)) {
            return row.exception;
        }
    }
    return status_breakpoint;
}

} // namespace platform
