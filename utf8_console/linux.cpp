// The console program's OS calls as Linux gives them, over the kernel's
// calls: its own file through /proc and pipe2 with its flags; and the
// process's start after its entry, from the stack the kernel starts it with.
#include "utf8_console/system.hpp"

#include "os/linux/kernel.hpp"
#include "os/linux/start.hpp"
#include "utf8_console/console.hpp"

#include <cerrno>
#include <fcntl.h>

namespace utf8_console {

long own_file(char* path, std::size_t size) {
    const long length = kernel::read_link("/proc/self/exe", path, static_cast<std::uint32_t>(size));
    if (length < 0) {
        return length;
    }
    if (length == 0 || static_cast<std::size_t>(length) >= size) {
        return -ENAMETOOLONG;
    }
    path[length] = '\0';
    return 0;
}

long signal_pipe(int ends[2]) {
    return kernel::make_pipe(ends, O_CLOEXEC | O_NONBLOCK);
}

} // namespace utf8_console

namespace platform {

// The process after its entry: argc, the arguments and a null, then the
// environment, above the stack pointer the kernel gave it.
void start_process(std::uintptr_t stack_top, std::uintptr_t) {
    auto* initial = reinterpret_cast<char**>(stack_top);
    const auto argument_count = static_cast<int>(reinterpret_cast<std::uintptr_t>(initial[0]));
    char** const arguments = initial + 1;
    utf8_console::run(argument_count, arguments, arguments + argument_count + 1);
}

} // namespace platform
