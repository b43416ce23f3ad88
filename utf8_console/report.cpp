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

namespace {

// The length of the UTF-8 character that `at` starts, if it is one and no
// control character (C1, U+0080 to U+009F, included); 0 otherwise.
std::size_t printable_utf8(const unsigned char* at) {
    const unsigned char lead = at[0];
    if (lead >= 0x20 && lead < 0x7f) {
        return 1;
    }
    std::size_t length = 0;
    unsigned least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        least = 0xa0;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    unsigned value = lead & (0x7fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((at[i] & 0xc0) != 0x80) {
            return 0;
        }
        value = value << 6 | (at[i] & 0x3fu);
    }
    const bool surrogate = value >= 0xd800 && value <= 0xdfff;
    return value >= least && value <= 0x10ffff && !surrogate ? length : 0;
}

} // namespace

void say_visible(const char* text) {
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    while (*at != 0) {
        const std::size_t length = printable_utf8(at);
        if (length > 0) {
            write_all(STDERR_FILENO, at, length);
            at += length;
            continue;
        }
        constexpr char digits[] = "0123456789abcdef";
        const char shown[] = {'\\', 'x', digits[*at >> 4], digits[*at & 15]};
        write_all(STDERR_FILENO, shown, sizeof shown);
        ++at;
    }
}

void say_settings_not_restored() {
    const char* reason = std::strerror(errno);
    say("tyrymbum: cannot give the terminal its settings back (stty sane does): ");
    say(reason);
    say("\n");
}

void fail(const char* what, const char* detail, int status) {
    const char* reason = std::strerror(errno);
    const bool restored = restore_terminal();
    say("tyrymbum: ");
    say(what);
    say_visible(detail);
    say(": ");
    say(reason);
    say("\n");
    if (!restored) {
        say_settings_not_restored();
    }
    keep_window_open();
    _exit(status);
}

} // namespace utf8_console
