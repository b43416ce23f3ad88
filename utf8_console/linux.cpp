// The console program's OS calls as Linux gives them, over the kernel's
// calls: its own file through /proc, pipe2 with its flags, the
// pseudo-terminal from /dev/ptmx (unlocked, its number naming its other side
// in /dev/pts), the screen opened again through /proc; and the process's
// start after its entry, from the stack the kernel starts it with.
#include "utf8_console/system.hpp"

#include "os/linux/kernel.hpp"
#include "os/linux/start.hpp"
#include "utf8_console/console.hpp"

#include <cerrno>
#include <cstring>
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

long open_pseudo_terminal(char* name, std::size_t size) {
    const long master = kernel::open("/dev/ptmx", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0) {
        return master;
    }
    const int descriptor = static_cast<int>(master);
    int unlocked = 0;
    unsigned number = 0;
    long failed = kernel::control(descriptor, terminal::set_pseudo_terminal_lock, &unlocked);
    if (failed >= 0) {
        failed = kernel::control(descriptor, terminal::get_pseudo_terminal_number, &number);
    }
    // /dev/pts/ and the number.
    constexpr char folder[] = "/dev/pts/";
    char digits[12];
    const char* const first = decimal(number, digits + sizeof digits - 1);
    const std::size_t count = static_cast<std::size_t>(digits + sizeof digits - 1 - first);
    if (failed >= 0 && sizeof folder + count > size) {
        failed = -ENAMETOOLONG;
    }
    if (failed < 0) {
        kernel::close(descriptor);
        return failed;
    }
    std::memcpy(name, folder, sizeof folder - 1);
    std::memcpy(name + sizeof folder - 1, first, count + 1);
    return master;
}

int open_screen() {
    const long screen =
        kernel::open("/proc/self/fd/1", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return screen >= 0 ? static_cast<int>(screen) : 1;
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
