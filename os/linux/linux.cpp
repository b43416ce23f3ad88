// The platform calls on Linux, over descriptors 0, 1 and 2, each made
// through the system calls of os/linux/kernel.hpp. Each behaves as its
// synchronous Windows counterpart does, so the runtime above is the same on
// both systems; errno is translated once, into the Windows code of the same
// meaning, when a call fails.
#include "os/linux/kernel.hpp"
#include "os/posix/posix_codes.hpp"
#include "platform/platform.hpp"
#include "platform/write_hook.hpp"

#include <cerrno>
#include <poll.h>

namespace platform {

namespace {

std::uint32_t last_error;

bool fail(long errno_value) {
    last_error = windows_error_of(static_cast<int>(errno_value));
    return false;
}

// A descriptor opened non-blocking would make read and write return at once;
// waiting here keeps them synchronous, as the Windows calls are. 0, or the
// negated errno of a failed wait.
long wait_until_ready(int descriptor, short events) {
    for (;;) {
        const long result = kernel::wait(descriptor, events);
        if (result != -EINTR) {
            return result < 0 ? result : 0;
        }
    }
}

} // namespace

handle get_std_handle(std_handle_id which) {
    switch (which) {
    case std_input_handle:
        return 0;
    case std_output_handle:
        return 1;
    case std_error_handle:
        return 2;
    }
    return -1;
}

bool read_file(handle source, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& count) {
    count = 0;
    for (;;) {
        const long got = kernel::read(source, buffer, size);
        if (got >= 0) {
            count = static_cast<std::uint32_t>(got);
            return true;
        }
        if (got == -EINTR) {
            continue;
        }
        if (got == -EAGAIN || got == -EWOULDBLOCK) {
            const long waited = wait_until_ready(static_cast<int>(source), POLLIN);
            if (waited == 0) {
                continue;
            }
            return fail(-waited);
        }
        return fail(-got);
    }
}

namespace {

// What follows a write that did not take every byte at once: the rest is
// written, after an interruption or a wait for room, until it is all out or
// a call fails. Gives the number of bytes that did not go out: 0 when all
// did. Out of line, so that the common case stays small; and what it gives
// is all that its caller needs afterwards, so that the common case keeps
// nothing aside for it.
[[gnu::noinline, gnu::cold]] std::uint32_t write_rest(handle target, const std::uint8_t* bytes,
                                                      std::uint32_t size, long result) {
    const int descriptor = static_cast<int>(target);
    std::uint32_t written = 0;
    for (;;) {
        if (result > 0) {
            written += static_cast<std::uint32_t>(result);
            if (written == size) {
                return 0;
            }
        } else if (result == 0) {
            fail(EIO);
            return size - written;
        } else if (result == -EAGAIN || result == -EWOULDBLOCK) {
            const long waited = wait_until_ready(descriptor, POLLOUT);
            if (waited != 0) {
                fail(-waited);
                return size - written;
            }
        } else if (result != -EINTR) {
            fail(-result);
            return size - written;
        }
        result = kernel::write(target, bytes + written, size - written);
    }
}

} // namespace

// Writes every byte or fails, as a synchronous write of a file does; a failure
// after part of the bytes went out leaves `written` short of `size`. The
// common case is one system call that takes every byte.
bool write_file(handle target, const std::uint8_t* bytes, std::uint32_t size,
                std::uint32_t& written) {
    run_write_hook(target);
    const long result = kernel::write(target, bytes, size);
    if (result == static_cast<long>(size)) {
        written = size;
        return true;
    }
    const std::uint32_t missing = write_rest(target, bytes, size, result);
    written = size - missing;
    return missing == 0;
}

std::uint32_t get_last_error() {
    return last_error;
}

bool get_console_mode(handle target) {
    // Room for the kernel's termios, whatever the processor.
    alignas(8) std::uint8_t attributes[64];
    return kernel::terminal_attributes(static_cast<int>(target), attributes) == 0;
}

// A terminal has no output code page to ask; 0 is none of the Unicode pages,
// so a short write to a terminal is never excused.
std::uint32_t get_console_output_cp() {
    return 0;
}

void exit_process(std::uint32_t status) {
    kernel::exit_group(static_cast<int>(status));
}

} // namespace platform
