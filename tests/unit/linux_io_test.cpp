// The Linux platform calls (os/linux/linux.cpp, the real file) over a
// scripted kernel: what a read and a write make of each result the kernel
// can give, table by table.
#include "platform/codes.hpp"
#include "platform/platform.hpp"
#include "support/scripted_kernel.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using namespace platform;

// The ten bytes all differ, so the tail a write hands over shows where it began: "456789" can only
// be the write from offset 4.
const std::string line = "0123456789";

// One scripted call of write_file. A result of zero or more is the byte count the kernel reports,
// and a negative one is a negated errno.
struct write_case {
    const char* name;
    std::vector<long> results;      // the kernel's result of each write
    std::vector<long> wait_results; // and of each wait for room
    bool ok;
    // The bytes taken before the call returned, on failure too: {4, -EPIPE} fails and still
    // reports 4.
    std::uint32_t written;
    // Refused and interrupted writes have an entry as well: {4, -EINTR, 6} gives 0, 4, 4, because
    // the interrupted write took nothing and the next one starts from 4 again.
    std::vector<std::uint32_t> offsets; // where in the line each write began
    std::size_t waits;
    std::uint32_t error; // get_last_error after a failure
};

// After 7 bytes and then -EAGAIN, the call waits for room and writes the last 3 from offset 7,
// which makes 10. An interrupted wait is repeated before the next write, so one refusal can cost
// two waits. A result of 0 ends the call with error_gen_failure, since repeating a write that
// takes nothing might not end.
TEST(linux_io, a_write_goes_on_after_a_short_write_an_interruption_or_a_wait_for_room) {
    const write_case cases[] = {
        {"all at once", {10}, {}, true, 10, {0}, 0, 0},
        {"short, then the rest", {4, 6}, {}, true, 10, {0, 4}, 0, 0},
        {"short three times", {3, 3, 4}, {}, true, 10, {0, 3, 6}, 0, 0},
        {"interrupted first", {-EINTR, 10}, {}, true, 10, {0, 0}, 0, 0},
        {"interrupted after a short write", {4, -EINTR, 6}, {}, true, 10, {0, 4, 4}, 0, 0},
        {"no room: wait, then all", {-EAGAIN, 10}, {1}, true, 10, {0, 0}, 1, 0},
        {"no room after a short write", {7, -EAGAIN, 3}, {1}, true, 10, {0, 7, 7}, 1, 0},
        {"no room, the wait interrupted", {-EAGAIN, 10}, {-EINTR, 1}, true, 10, {0, 0}, 2, 0},
        {"no room, the wait fails", {-EAGAIN}, {-EBADF}, false, 0, {0}, 1, error_invalid_handle},
        {"a write that takes nothing", {0}, {}, false, 0, {0}, 0, error_gen_failure},
        {"short, then nothing", {4, 0}, {}, false, 4, {0, 4}, 0, error_gen_failure},
        {"short, then the reader gone", {4, -EPIPE}, {}, false, 4, {0, 4}, 0, error_broken_pipe},
        {"fails at once", {-ENOSPC}, {}, false, 0, {0}, 0, error_disk_full},
    };
    for (const write_case& c : cases) {
        // The scripted results and the logs of calls are shared by all rows, so each row needs an
        // empty kernel before it fills in its own script.
        scripted::reset();
        scripted::kernel& k = scripted::current();
        k.write_results.assign(c.results.begin(), c.results.end());
        k.wait_results.assign(c.wait_results.begin(), c.wait_results.end());
        // No row expects 99, so a write_file that left the count unset would fail the check below.
        std::uint32_t written = 99;
        const bool ok = write_file(1, reinterpret_cast<const std::uint8_t*>(line.data()),
                                   static_cast<std::uint32_t>(line.size()), written);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(written, c.written) << c.name;
        // The loop below indexes the log by the expected offsets, so a log of another length has
        // to stop the test here.
        ASSERT_EQ(k.writes.size(), c.offsets.size()) << c.name;
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_EQ(k.writes[i].descriptor, 1) << c.name;
            // Each write must offer all of the remaining line, not just start at the right place:
            // after 4 bytes are taken, the next one carries six.
            EXPECT_EQ(k.writes[i].bytes, line.substr(c.offsets[i])) << c.name << ", write " << i;
        }
        ASSERT_EQ(k.waits.size(), c.waits) << c.name;
        for (const scripted::wait_call& w : k.waits) {
            EXPECT_EQ(w.descriptor, 1) << c.name;
            EXPECT_EQ(w.events, POLLOUT) << c.name;
        }
        // The last error tells something only after a failure, so rows that succeed hold a 0 that
        // is not compared.
        if (!c.ok) {
            EXPECT_EQ(get_last_error(), c.error) << c.name;
        }
    }
}

struct read_case {
    const char* name;
    std::vector<long> results;
    std::vector<long> wait_results;
    bool ok;
    std::string got;
    // Every read the kernel saw, interrupted ones included: {-EINTR, -EINTR, 5} makes 3.
    std::size_t calls;
    std::size_t waits;
    std::uint32_t error;
};

// A read returns after the first result that is not an interruption or a lack of input; it does
// not go on to fill the buffer. A result of 0 is the end of input and a success with no bytes,
// whereas a write treats 0 as a failure.
TEST(linux_io, a_read_is_retried_after_an_interruption_and_waits_for_input) {
    const read_case cases[] = {
        {"input at once", {5}, {}, true, "hello", 1, 0, 0},
        {"the end of input", {0}, {}, true, "", 1, 0, 0},
        {"interrupted first", {-EINTR, 5}, {}, true, "hello", 2, 0, 0},
        {"interrupted twice", {-EINTR, -EINTR, 5}, {}, true, "hello", 3, 0, 0},
        {"nothing yet: wait, then input", {-EAGAIN, 5}, {1}, true, "hello", 2, 1, 0},
        {"the wait interrupted", {-EAGAIN, 5}, {-EINTR, 1}, true, "hello", 2, 2, 0},
        {"the wait fails", {-EAGAIN}, {-ENOMEM}, false, "", 1, 1, error_not_enough_memory},
        {"fails at once", {-EIO}, {}, false, "", 1, 0, error_gen_failure},
    };
    for (const read_case& c : cases) {
        scripted::reset();
        scripted::kernel& k = scripted::current();
        k.input = "hello";
        k.read_results.assign(c.results.begin(), c.results.end());
        k.wait_results.assign(c.wait_results.begin(), c.wait_results.end());
        std::uint8_t buffer[256];
        // Failed rows expect an empty string, so read_file must set the count to 0 when it fails;
        // a count left at 99 would make the string 99 bytes long.
        std::uint32_t count = 99;
        const bool ok = read_file(0, buffer, sizeof buffer, count);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(std::string(buffer, buffer + count), c.got) << c.name;
        ASSERT_EQ(k.reads.size(), c.calls) << c.name;
        for (const scripted::call& r : k.reads) {
            EXPECT_EQ(r.descriptor, 0) << c.name;
            // A retry asks for the whole buffer again, because the interrupted or refused read
            // delivered nothing.
            EXPECT_EQ(r.size, sizeof buffer) << c.name;
        }
        ASSERT_EQ(k.waits.size(), c.waits) << c.name;
        for (const scripted::wait_call& w : k.waits) {
            EXPECT_EQ(w.descriptor, 0) << c.name;
            EXPECT_EQ(w.events, POLLIN) << c.name;
        }
        if (!c.ok) {
            EXPECT_EQ(get_last_error(), c.error) << c.name;
        }
    }
}

// Every errno of the translation table, and one it does not name, as a
// failed read and as a failed write give it.
TEST(linux_io, each_failure_of_a_read_or_write_gives_the_windows_error_of_its_errno) {
    struct errno_case {
        int errno_value;
        std::uint32_t error;
    };
    // Several errnos share a code, so the errno cannot be told from the error: ENOSPC and EFBIG
    // both give error_disk_full. ENOTSUP is the one without an entry and gets error_gen_failure,
    // the same code as EIO.
    const errno_case cases[] = {
        {EPERM, error_access_denied},      {EACCES, error_access_denied},
        {EBADF, error_invalid_handle},     {ENOMEM, error_not_enough_memory},
        {EROFS, error_write_protect},      {ENXIO, error_not_ready},
        {EIO, error_gen_failure},          {ENOSPC, error_disk_full},
        {EFBIG, error_disk_full},          {EPIPE, error_broken_pipe},
        {EINVAL, error_invalid_parameter}, {EISDIR, error_invalid_parameter},
        {ENOTSUP, error_gen_failure},
    };
    for (const errno_case& c : cases) {
        scripted::reset();
        scripted::current().read_results = {-c.errno_value};
        std::uint8_t buffer[16];
        std::uint32_t count = 99;
        EXPECT_FALSE(read_file(0, buffer, sizeof buffer, count)) << c.errno_value;
        EXPECT_EQ(count, 0u) << c.errno_value;
        EXPECT_EQ(get_last_error(), c.error) << "read, errno " << c.errno_value;

        // The write half starts with an empty kernel, so the script and log of the read do not
        // reach into it.
        scripted::reset();
        scripted::current().write_results = {-c.errno_value};
        std::uint32_t written = 99;
        EXPECT_FALSE(write_file(2, reinterpret_cast<const std::uint8_t*>(line.data()),
                                static_cast<std::uint32_t>(line.size()), written))
            << c.errno_value;
        EXPECT_EQ(written, 0u) << c.errno_value;
        EXPECT_EQ(get_last_error(), c.error) << "write, errno " << c.errno_value;
    }
}

TEST(linux_io, a_console_is_a_descriptor_with_terminal_attributes) {
    struct console_case {
        long result;
        bool console;
    };
    // Only a terminal query that succeeds makes a console. A bad descriptor counts as no console,
    // just like a descriptor that is open on something else.
    for (const console_case& c :
         {console_case{0, true}, console_case{-ENOTTY, false}, console_case{-EBADF, false}}) {
        scripted::reset();
        scripted::current().terminal_results = {c.result};
        EXPECT_EQ(get_console_mode(1), c.console) << c.result;
    }
    // The standard handles are the descriptor numbers themselves, the same numbers the tests above
    // hand to read_file and write_file.
    EXPECT_EQ(get_std_handle(std_input_handle), 0);
    EXPECT_EQ(get_std_handle(std_output_handle), 1);
    EXPECT_EQ(get_std_handle(std_error_handle), 2);
}

} // namespace
