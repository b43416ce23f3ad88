// The program's own entry, after the pair's _start: the start-up stack read.
#include "os/linux/pair.hpp"
#include "os/linux/start.hpp"

namespace platform {

// Above the stack pointer at entry: argc, the arguments and a null, the
// environment and a null, then the auxiliary vector's pairs up to AT_NULL.
std::uintptr_t auxiliary_value(const std::uintptr_t* initial_stack, std::uintptr_t type) {
    const std::uintptr_t* at = initial_stack + 1 + initial_stack[0] + 1;
    while (*at != 0) {
        ++at;
    }
    for (++at; at[0] != 0; at += 2) {
        if (at[0] == type) {
            return at[1];
        }
    }
    return 0;
}

} // namespace platform

extern "C" [[CALLED_FROM_ASSEMBLY]] void linux_start(std::uintptr_t* initial_stack) {
    platform::start_process(reinterpret_cast<std::uintptr_t>(initial_stack),
                            platform::auxiliary_value(initial_stack, platform::page_size_entry));
}
