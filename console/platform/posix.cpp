// The platform calls over POSIX descriptors 0, 1 and 2. Each call behaves as
// its synchronous Windows counterpart does, so the runtime above is the same
// on both systems; errno is translated once, into the Windows code of the
// same meaning, when a call fails.
#include "platform.hpp"

#include "console/startup.hpp"

#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

std::uint32_t last_error;

struct errno_meaning {
    int errno_value;
    std::uint32_t windows_code;
};

constexpr errno_meaning errno_table[] = {
    {EPERM, 5},    // ERROR_ACCESS_DENIED
    {EACCES, 5},   // ERROR_ACCESS_DENIED
    {EBADF, 6},    // ERROR_INVALID_HANDLE
    {ENOMEM, 8},   // ERROR_NOT_ENOUGH_MEMORY
    {EROFS, 19},   // ERROR_WRITE_PROTECT
    {ENXIO, 21},   // ERROR_NOT_READY
    {EIO, 31},     // ERROR_GEN_FAILURE
    {ENOSPC, 112}, // ERROR_DISK_FULL
    {EFBIG, 112},  // ERROR_DISK_FULL
    {EPIPE, 109},  // ERROR_BROKEN_PIPE
    {EINVAL, 87},  // ERROR_INVALID_PARAMETER
    {EISDIR, 87},  // ERROR_INVALID_PARAMETER
};

constexpr std::uint32_t error_gen_failure = 31;

bool fail(int errno_value) {
    last_error = error_gen_failure;
    for (const errno_meaning& row : errno_table) {
        if (row.errno_value == errno_value) {
            last_error = row.windows_code;
        }
    }
    return false;
}

// A descriptor opened non-blocking would make read and write return at once;
// waiting here keeps them synchronous, as the Windows calls are.
bool wait_until_ready(int descriptor, short events) {
    pollfd ready{descriptor, events, 0};
    while (poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

handle get_std_handle(std_handle_id which) {
    switch (which) {
    case std_input_handle:
        return STDIN_FILENO;
    case std_output_handle:
        return STDOUT_FILENO;
    case std_error_handle:
        return STDERR_FILENO;
    }
    return -1;
}

bool read_file(handle source, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& count) {
    count = 0;
    for (;;) {
        const ssize_t got = read(static_cast<int>(source), buffer, size);
        if (got >= 0) {
            count = static_cast<std::uint32_t>(got);
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        if ((errno == EAGAIN || errno == EWOULDBLOCK) &&
            wait_until_ready(static_cast<int>(source), POLLIN)) {
            continue;
        }
        return fail(errno);
    }
}

// Writes every byte or fails, as a synchronous write of a file does; a failure
// after part of the bytes went out leaves `written` short of `size`.
bool write_file(handle target, const std::uint8_t* bytes, std::uint32_t size,
                std::uint32_t& written) {
    written = 0;
    while (written < size) {
        const ssize_t put = write(static_cast<int>(target), bytes + written, size - written);
        if (put > 0) {
            written += static_cast<std::uint32_t>(put);
            continue;
        }
        if (put == 0) {
            return fail(EIO);
        }
        if (errno == EINTR) {
            continue;
        }
        if ((errno == EAGAIN || errno == EWOULDBLOCK) &&
            wait_until_ready(static_cast<int>(target), POLLOUT)) {
            continue;
        }
        return fail(errno);
    }
    return true;
}

std::uint32_t get_last_error() {
    return last_error;
}

bool get_console_mode(handle target) {
    return isatty(static_cast<int>(target)) == 1;
}

// A terminal has no output code page to ask; 0 is none of the Unicode pages,
// so a short write to a terminal is never excused.
std::uint32_t get_console_output_cp() {
    return 0;
}

void exit_process(std::uint32_t status) {
    _exit(static_cast<int>(status));
}

} // namespace platform

// The process entry. A write to a pipe whose reader has gone must fail like
// any other write (run-time error 101) instead of killing the process.
int main() {
    signal(SIGPIPE, SIG_IGN);
    game::main();
}
