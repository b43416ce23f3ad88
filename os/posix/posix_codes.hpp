// How POSIX causes become the Windows codes that the runtime speaks in: each
// a pure function over one table, so that every row can be tested.
#pragma once

#include <cstdint>

namespace platform {

// The Windows error code of the same meaning as `errno_value`, the error of a
// failed read or write; ERROR_GEN_FAILURE for one that no row names.
std::uint32_t windows_error_of(int errno_value);

// The Windows exception code of the same meaning as a fault signal with its
// `si_code`. A SIGSEGV at `address` close to `stack_pointer` (below it, or
// within the system's page of `page_size` bytes above it) is the stack
// running into its guard area.
std::uint32_t exception_code_of(int signal_number, int si_code, std::uintptr_t address,
                                std::uintptr_t stack_pointer, std::uintptr_t page_size);

} // namespace platform
