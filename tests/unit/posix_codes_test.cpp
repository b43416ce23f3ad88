// The POSIX layer's translations into Windows codes, row by row.
#include "os/posix/posix_codes.hpp"
#include "platform/codes.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

using namespace platform;

// The page size of most systems; the test of a larger page is its own.
constexpr std::uintptr_t page = 4096;

TEST(posix_codes, each_errno_becomes_the_windows_error_of_its_meaning) {
    const std::pair<int, std::uint32_t> rows[] = {
        {EPERM, 5},   {EACCES, 5},  {EBADF, 6},    {ENOMEM, 8},  {EROFS, 19},
        {ENXIO, 21},  {EIO, 31},    {ENOSPC, 112}, {EFBIG, 112}, {EPIPE, 109},
        {EINVAL, 87}, {EISDIR, 87}, {ENOENT, 31},  {EAGAIN, 31}, {0, 31},
    };
    for (const auto& [errno_value, windows_code] : rows) {
        EXPECT_EQ(windows_error_of(errno_value), windows_code) << "errno " << errno_value;
    }
}

TEST(posix_codes, each_fault_signal_becomes_the_exception_of_its_meaning) {
    struct row {
        int signal_number;
        int si_code;
        std::uint32_t exception;
    };
    const row rows[] = {
        {SIGFPE, FPE_INTDIV, 0xC0000094},   {SIGFPE, FPE_FLTDIV, 0xC000008E},
        {SIGFPE, FPE_FLTSUB, 0xC000008C},   {SIGFPE, FPE_INTOVF, 0xC0000095},
        {SIGFPE, FPE_FLTOVF, 0xC0000091},   {SIGFPE, FPE_FLTUND, 0xC0000093},
        {SIGFPE, FPE_FLTRES, 0xC000008F},   {SIGFPE, FPE_FLTINV, 0xC0000090},
        {SIGFPE, 99, 0xC0000090},           {SIGILL, ILL_PRVOPC, 0xC0000096},
        {SIGILL, ILL_PRVREG, 0xC0000096},   {SIGILL, ILL_ILLOPC, 0xC000001D},
        {SIGILL, ILL_ILLOPN, 0xC000001D},   {SIGSEGV, SEGV_MAPERR, 0xC0000005},
        {SIGSEGV, SEGV_ACCERR, 0xC0000005}, {SIGBUS, BUS_ADRERR, 0xC0000005},
        {SIGBUS, BUS_ADRALN, 0xC0000005},   {SIGSYS, 1, 0xC000001C},
        {SIGTRAP, 0x80, 0x80000003},        {SIGTRAP, TRAP_BRKPT, 0x80000003},
    };
    // An address far from the stack pointer: no stack overflow.
    for (const row& r : rows) {
        EXPECT_EQ(exception_code_of(r.signal_number, r.si_code, 0x1000, 0x7FFF0000, page),
                  r.exception)
            << "signal " << r.signal_number << ", code " << r.si_code;
    }
}

TEST(posix_codes, an_access_close_to_the_stack_pointer_is_a_stack_overflow) {
    constexpr std::uintptr_t sp = 0x7FFF0000;
    constexpr std::uintptr_t mib = std::uintptr_t{1024} * 1024;
    struct row {
        std::uintptr_t address;
        std::uint32_t exception;
    };
    const row rows[] = {
        {sp, status_stack_overflow},           {sp - 8, status_stack_overflow},
        {sp + 4095, status_stack_overflow},    {sp + 4096, status_access_violation},
        {sp - mib + 1, status_stack_overflow}, {sp - mib, status_access_violation},
        {0, status_access_violation},
    };
    for (const row& r : rows) {
        EXPECT_EQ(exception_code_of(SIGSEGV, SEGV_MAPERR, r.address, sp, page), r.exception)
            << std::hex << r.address;
    }
    // A stack within a megabyte, or within a page, of the top of the address
    // space: the distances do not wrap around.
    constexpr std::uintptr_t top = ~std::uintptr_t{0};
    const row near_top_rows[] = {
        {top - 0x10000 - 8, status_stack_overflow},
        {top - 0x10000 + 4095, status_stack_overflow},
        {top - 0x10000 - mib, status_access_violation},
        {0x1000, status_access_violation},
    };
    for (const row& r : near_top_rows) {
        EXPECT_EQ(exception_code_of(SIGSEGV, SEGV_MAPERR, r.address, top - 0x10000, page),
                  r.exception)
            << std::hex << r.address;
    }
    EXPECT_EQ(exception_code_of(SIGSEGV, SEGV_MAPERR, top - 8, top - 0x800, page),
              status_stack_overflow);
    EXPECT_EQ(exception_code_of(SIGSEGV, SEGV_MAPERR, top, top - 0x800, page),
              status_stack_overflow);
    // The page above the stack pointer is the system's: 64 KiB on some.
    constexpr std::uintptr_t large_page = 0x10000;
    EXPECT_EQ(exception_code_of(SIGSEGV, SEGV_MAPERR, sp + 0xFFFF, sp, large_page),
              status_stack_overflow);
    EXPECT_EQ(exception_code_of(SIGSEGV, SEGV_MAPERR, sp + 0x10000, sp, large_page),
              status_access_violation);
    // Only an access fault can be the stack's.
    EXPECT_EQ(exception_code_of(SIGBUS, BUS_ADRERR, sp, sp, page), status_access_violation);
}

} // namespace
