// The process entry of a Linux build with the C library (a sanitized build,
// or a processor whose pair has no entry of its own): the C library's
// start-up calls main.
#include "os/linux/start.hpp"

#include <sys/auxv.h>

// The stack pointer at process entry, kept by the C library.
extern "C" void* __libc_stack_end; // NOLINT(bugprone-reserved-identifier): its name

int main() {
    platform::start_process(reinterpret_cast<std::uintptr_t>(__libc_stack_end),
                            getauxval(platform::page_size_entry));
}
