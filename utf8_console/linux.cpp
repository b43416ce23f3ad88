// The console program's OS calls as Linux gives them: its own file through
// /proc, pipe2 with its flags, a master opened close-on-exec and non-blocking
// at once and the
// reentrant ptsname_r.
#include "utf8_console/system.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace utf8_console {

bool own_file(char* path, std::size_t size) {
    const ssize_t length = readlink("/proc/self/exe", path, size - 1);
    if (length <= 0) {
        return false;
    }
    path[length] = '\0';
    return true;
}

bool signal_pipe(int ends[2]) {
    return pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
}

int open_pseudo_terminal(char* name, std::size_t size) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0) {
        return -1;
    }
    int named = 0;
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        (named = ptsname_r(master, name, size)) != 0) {
        const int saved = named != 0 ? named : errno;
        close(master);
        errno = saved;
        return -1;
    }
    return master;
}

const tcflag_t utf8_input_flag = IUTF8;

} // namespace utf8_console
