// What only the GNU C library tells: where the process's stack begins.
#include "platform/platform.hpp"

// The stack pointer at process entry, kept by the C library: no frame of the
// process lies above it.
extern "C" void* __libc_stack_end; // NOLINT(bugprone-reserved-identifier): its name

namespace platform {

std::uintptr_t thread_stack_top() {
    return reinterpret_cast<std::uintptr_t>(__libc_stack_end);
}

} // namespace platform
