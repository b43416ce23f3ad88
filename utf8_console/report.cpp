// Writing whole, and the console's one-line reports on standard error.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"

#include <cerrno>
#include <poll.h>

namespace utf8_console {

namespace {

constexpr int error_output = 2;

// The words of the errors that the console's calls may meet (as errno(3)
// gives them); any other is said by its number.
struct error_words {
    int error;
    const char* words;
};

constexpr error_words error_table[] = {
    {EPERM, "Operation not permitted"},
    {ENOENT, "No such file or directory"},
    {ESRCH, "No such process"},
    {EINTR, "Interrupted system call"},
    {EIO, "Input/output error"},
    {ENXIO, "No such device or address"},
    {E2BIG, "Argument list too long"},
    {ENOEXEC, "Exec format error"},
    {EBADF, "Bad file descriptor"},
    {ECHILD, "No child processes"},
    {EAGAIN, "Resource temporarily unavailable"},
    {ENOMEM, "Cannot allocate memory"},
    {EACCES, "Permission denied"},
    {EFAULT, "Bad address"},
    {EBUSY, "Device or resource busy"},
    {ENODEV, "No such device"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EINVAL, "Invalid argument"},
    {ENFILE, "Too many open files in system"},
    {EMFILE, "Too many open files"},
    {ENOTTY, "Inappropriate ioctl for device"},
    {ETXTBSY, "Text file busy"},
    {EFBIG, "File too large"},
    {ENOSPC, "No space left on device"},
    {EPIPE, "Broken pipe"},
    {ENAMETOOLONG, "File name too long"},
    {ENOSYS, "Function not implemented"},
    {ELOOP, "Too many levels of symbolic links"},
    {EOVERFLOW, "Value too large for defined data type"},
    {ELIBBAD, "Accessing a corrupted shared library"},
    {EDQUOT, "Disk quota exceeded"},
};

} // namespace

// Each byte read as volatile, so that the compiler does not make the loop a
// call to the C library's strlen, which this program is linked without.
std::size_t text_length(const char* text) {
    const volatile char* const bytes = text;
    std::size_t length = 0;
    while (bytes[length] != '\0') {
        ++length;
    }
    return length;
}

namespace {

// Writes `value` in decimal, ended by a NUL at `end`, before `end`; returns
// where its first digit is.
char* decimal(unsigned long value, char* end) {
    *end = '\0';
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

} // namespace

bool same_text(const char* one, const char* other) {
    for (; *one != '\0' && *one == *other; ++one, ++other) {
    }
    return *one == *other;
}

bool write_all(int descriptor, const void* data, std::size_t length) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (length > 0) {
        const long written = kernel::write(descriptor, at, static_cast<std::uint32_t>(length));
        if (written < 0) {
            if (written == -EAGAIN) {
                kernel::wait(descriptor, POLLOUT);
                continue;
            }
            if (written == -EINTR) {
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
    write_all(error_output, text, text_length(text));
}

const char* reason_of(long error) {
    for (const error_words& row : error_table) {
        if (-error == row.error) {
            return row.words;
        }
    }
    return nullptr;
}

void say_reason(long error) {
    const char* words = reason_of(error);
    if (words != nullptr) {
        say(words);
    } else {
        // The number, as no row names it.
        char digits[24];
        say("error ");
        say(decimal(static_cast<unsigned long>(-error), digits + sizeof digits - 1));
    }
    say("\n");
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
            write_all(error_output, at, length);
            at += length;
            continue;
        }
        constexpr char digits[] = "0123456789abcdef";
        const char shown[] = {'\\', 'x', digits[*at >> 4], digits[*at & 15]};
        write_all(error_output, shown, sizeof shown);
        ++at;
    }
}

void say_settings_not_restored(long error) {
    say("tyrymbum: cannot give the terminal its settings back (stty sane does): ");
    say_reason(error);
}

void fail(const char* what, const char* detail, long error, int status) {
    const long restored = restore_terminal();
    say("tyrymbum: ");
    say(what);
    say_visible(detail);
    say(": ");
    say_reason(error);
    if (restored < 0) {
        say_settings_not_restored(restored);
    }
    keep_window_open();
    kernel::exit_group(status);
}

} // namespace utf8_console
