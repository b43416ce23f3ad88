// Writing whole, and the console's one-line reports on standard error.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace utf8_console {

bool write_all(int descriptor, const void* data, std::size_t length) {
    const char* at = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = write(descriptor, at, length);
        if (written < 0) {
            if (errno == EAGAIN) {
                pollfd room{descriptor, POLLOUT, 0};
                poll(&room, 1, -1);
                continue;
            }
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        at += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

void say(const char* text) {
    write_all(STDERR_FILENO, text, std::strlen(text));
}

void fail(const char* what, const char* detail, int status) {
    const char* reason = std::strerror(errno);
    if (state.settings_to_restore != nullptr) {
        tcsetattr(STDIN_FILENO, TCSANOW, state.settings_to_restore);
    }
    say("tyrymbum: ");
    say(what);
    say(detail);
    say(": ");
    say(reason);
    say("\n");
    _exit(status);
}

} // namespace utf8_console
