// Console output through the fake platform: what reaches the OS, in how many
// writes, and what a failed or short write leaves behind.
#include "console/game_io.hpp"
#include "console/output.hpp"
#include "console/run_error.hpp"
#include "console/utf8_terminal.hpp"
#include "support/fake_platform.hpp"
#include "support/report.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::io_result;
using console::message_text;

// Every test starts with a reset fake platform and newly initialised streams. Tests that loop over
// a table call SetUp() again for each case, since recorded writes, a pending io_result and
// buffered bytes would otherwise carry over from one case to the next.
class output : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset();
        console::init_runtime();
    }

    // Points into the string's own storage, so the string has to outlive the call that takes the
    // text; a temporary as in text("b") lives until the end of that full expression. The length
    // goes into 8 bits: 255 bytes is the longest text, and 256 would come out as length 0.
    static message_text text(const std::string& bytes) {
        return {reinterpret_cast<const std::uint8_t*>(bytes.data()),
                static_cast<std::uint8_t>(bytes.size())};
    }
};

TEST_F(output, each_line_reaches_the_os_in_one_write_or_two_at_255_bytes) {
    struct length_case {
        std::size_t length;
        std::vector<std::size_t> writes;
    };
    // The line end shares the 256-byte buffer with the text. 254 bytes and CR LF fill it exactly,
    // so one write is enough; with 255 bytes only the CR still fits, and the LF goes out alone in
    // a second write.
    for (const length_case& c : std::vector<length_case>{
             {0, {2}}, {1, {3}}, {200, {202}}, {254, {256}}, {255, {256, 1}}}) {
        SetUp();
        const std::string bytes(c.length, 'x');
        console::write_line(text(bytes));
        const auto writes = fake::writes_to(fake::output_handle);
        // An assertion that stops the test, because the loop below indexes c.writes by the number
        // of writes recorded and would run past its end if there were more of them.
        ASSERT_EQ(writes.size(), c.writes.size()) << "text of " << c.length << " bytes";
        for (std::size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].size(), c.writes[i]) << "text of " << c.length << " bytes";
        }
        EXPECT_EQ(fake::written_to(fake::output_handle), bytes + "\r\n");
    }
}

TEST_F(output, bytes_go_out_as_stored_whatever_they_are) {
    // The length is given because the literal begins with a zero byte: built from the pointer
    // alone, the string would be empty.
    const std::string bytes("\x00\x0A\x0D\x80\xFF\xE0 z", 8);
    console::write_line(text(bytes));
    console::write_empty_line();
    EXPECT_EQ(fake::writes_to(fake::output_handle),
              (std::vector<std::string>{bytes + "\r\n", "\r\n"}));
}

TEST_F(output, a_buffer_filled_exactly_waits_for_the_next_append_that_needs_room) {
    // 255 bytes and one more make 256, a full buffer that has not been written yet. The line end
    // then finds no room, so the full buffer goes out first and CR LF follows in a write of its
    // own.
    const std::string most(255, 'a');
    console::write_text(console::std_output, text(most));
    console::write_text(console::std_output, text("b"));
    EXPECT_TRUE(fake::current().writes.empty());
    console::end_line(console::std_output);
    EXPECT_EQ(fake::writes_to(fake::output_handle), (std::vector<std::string>{most + "b", "\r\n"}));
}

// The values cover zero, which still needs one digit, zeros inside and at the end of a number, and
// the largest 32-bit value with its ten digits.
TEST_F(output, write_unsigned_gives_the_decimal_form) {
    for (const auto& [value, digits] : std::vector<std::pair<std::uint32_t, std::string>>{
             {0, "0"}, {7, "7"}, {10, "10"}, {106, "106"}, {4294967295u, "4294967295"}}) {
        SetUp();
        console::write_unsigned(console::std_output, value);
        console::end_line(console::std_output);
        EXPECT_EQ(fake::written_to(fake::output_handle), digits + "\r\n");
    }
}

TEST_F(output, a_pending_error_makes_every_operation_do_nothing) {
    // Set by hand, as if an earlier operation had failed. The checks below show that the code
    // survives four further calls and that their bytes are not even buffered, so nothing could
    // slip out later once the error is cleared.
    io_result = 106;
    console::write_text(console::std_output, text("abc"));
    console::write_unsigned(console::std_output, 5);
    console::end_line(console::std_output);
    console::flush_stream(console::std_output);
    EXPECT_EQ(io_result, 106);
    EXPECT_EQ(console::std_output.pending, 0);
    EXPECT_TRUE(fake::current().writes.empty());
}

TEST_F(output, a_stream_not_open_for_output_takes_nothing) {
    console::write_text(console::std_input, text("abc"));
    EXPECT_EQ(io_result, 105);
    // Without clearing the 105, the next call would do nothing because of the pending error, and
    // 103 would never be set.
    io_result = 0;
    console::text_stream closed{};
    console::end_line(closed);
    EXPECT_EQ(io_result, 103);
    EXPECT_TRUE(fake::current().writes.empty());
}

TEST_F(output, a_failed_or_short_write_is_101_unless_a_unicode_console_excuses_it) {
    struct write_case {
        const char* what;
        fake::write_fault fault;
        bool console;
        std::uint32_t code_page;
        std::uint16_t expected;
    };
    // The line is "abcdef" and CR LF, 8 bytes, so 3 or 0 taken is short. A failed call gives 101
    // whatever the console, and not the 6 that map_os_error would make of it. A short write is
    // excused only if the handle is a console and its code page is one of the Unicode ones; 1202,
    // next to 1201, is not among them.
    const write_case cases[] = {
        {"failed call", {6, 0}, false, 866, 101},
        {"failed call on a UTF-8 console", {6, 0}, true, 65001, 101},
        {"short write to a file", {0, 3}, false, 65001, 101},
        {"short write to a code page 866 console", {0, 3}, true, 866, 101},
        {"short write to a UTF-8 console", {0, 3}, true, 65001, 0},
        {"short write to a UTF-16 console", {0, 3}, true, 1200, 0},
        {"short write to a UTF-16 big-endian console", {0, 3}, true, 1201, 0},
        {"short write to a UTF-32 console", {0, 3}, true, 12000, 0},
        {"short write to a UTF-32 big-endian console", {0, 3}, true, 12001, 0},
        {"short write to a UTF-7 console", {0, 0}, true, 65000, 0},
        {"short write to a code page 1202 console", {0, 3}, true, 1202, 101},
    };
    for (const write_case& c : cases) {
        SetUp();
        // Faults are keyed by the number of the write, counted from 1. They are set after SetUp(),
        // which resets the fake.
        fake::current().write_faults[1] = c.fault;
        fake::current().console = c.console;
        fake::current().code_page = c.code_page;
        console::write_text(console::std_output, text("abcdef"));
        console::end_line(console::std_output);
        EXPECT_EQ(io_result, c.expected) << c.what;
        // Also after a failure the buffer is empty: the bytes are dropped, not kept for another
        // try.
        EXPECT_EQ(console::std_output.pending, 0) << c.what;
    }
}

// Standard output on a UTF-8 terminal: each line, stored or built, goes out
// as UTF-8 in one write for each 256 bytes of code page 866 that the buffer
// collects; standard error, no terminal here, as it is stored.
TEST_F(output, on_a_utf8_terminal_each_byte_goes_out_as_its_utf8_character) {
    struct line_case {
        const char* what;
        std::vector<std::string> texts; // written one after the other, then a line end
        std::vector<std::string> writes;
    };
    std::string a_255(255, '\xA0');
    std::string utf8_a_255;
    for (int i = 0; i < 255; ++i) {
        utf8_a_255 += "\xD0\xB0"; // а
    }
    std::string zh_200(200, '\xA6');
    std::string utf8_zh;
    // All 600 characters of the three texts, 1200 units. The buffer goes out after 256 and 512
    // bytes as 512 units each time; the last 88 bytes leave as 176 units together with the line
    // end.
    for (int i = 0; i < 600; ++i) {
        utf8_zh += "\xD0\xB6"; // ж
    }
    const line_case cases[] = {
        {"ASCII and Cyrillic", {"\x92\xEB 1."}, {"\xD0\xA2\xD1\x8B 1.\r\n"}},
        {"three units a character",
         {"\xB0\xC9\xFC\xFF"},
         {"\xE2\x96\x91\xE2\x95\x94\xE2\x84\x96\xC2\xA0\r\n"}},
        {"the end of a full buffer in a write of its own", {a_255}, {utf8_a_255 + "\r", "\n"}},
        {"a long text over the buffer",
         {zh_200, zh_200, zh_200},
         {utf8_zh.substr(0, 512), utf8_zh.substr(512, 512), utf8_zh.substr(1024) + "\r\n"}},
    };
    for (const line_case& c : cases) {
        // The steps of SetUp() are spelled out here because the terminal has to be named between
        // them: after the reset, and before init_runtime() sets up the streams.
        fake::reset();
        fake::current().utf8_terminals = {fake::output_handle};
        console::init_runtime();
        if (c.texts.size() == 1) {
            console::write_line(text(c.texts[0]));
        } else {
            // One text holds at most 255 bytes, so a line of 600 is put together from pieces and
            // ended separately.
            for (const std::string& piece : c.texts) {
                console::write_text(console::std_output, text(piece));
            }
            console::end_line(console::std_output);
        }
        console::write_text(console::std_error, text(c.texts[0]));
        console::end_line(console::std_error);
        EXPECT_EQ(io_result, 0) << c.what;
        EXPECT_EQ(fake::writes_to(fake::output_handle), c.writes) << c.what;
        EXPECT_EQ(fake::written_to(fake::error_handle), c.texts[0] + "\r\n") << c.what;
    }
}

// A write to a UTF-8 terminal that fails or falls short: the code page 866
// bytes whose characters went out whole are the ones written, and the line
// is the stream's failed write.
TEST_F(output, a_short_write_to_a_utf8_terminal_counts_the_characters_out_whole) {
    struct short_case {
        const char* what;
        fake::write_fault fault; // of the second write
        std::uint32_t written;   // of the 300 bytes
        bool ok;
    };
    // 300 bytes, two units each in UTF-8: "а" then "б" again and again.
    std::string bytes;
    for (int i = 0; i < 150; ++i) {
        bytes += "\xA0\xA1";
    }
    // The first write carries 256 characters in 512 units, the second the other 44 in 88. The
    // count is 256 plus half the units taken, rounded down: 5 units hold two whole characters,
    // giving 258. A short write still returns true, so the caller has to compare the count; a
    // failed one returns false but keeps the 256 already out.
    const short_case cases[] = {
        {"all out", {0, 88}, 300, true},
        {"the first character's first unit", {0, 1}, 256, true},
        {"the first character whole", {0, 2}, 257, true},
        {"halfway through the third", {0, 5}, 258, true},
        {"a failed second write", {5, 0}, 256, false},
    };
    for (const short_case& c : cases) {
        fake::reset();
        fake::current().write_faults[2] = c.fault;
        std::uint32_t written = 0;
        const bool ok = console::write_as_utf8(fake::output_handle,
                                               reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                               static_cast<std::uint32_t>(bytes.size()), written);
        EXPECT_EQ(written, c.written) << c.what;
        EXPECT_EQ(ok, c.ok) << c.what;
        // Exactly two writes in every case: the rest of a short write is not tried again.
        ASSERT_EQ(fake::current().writes.size(), 2u) << c.what;
        EXPECT_EQ(fake::current().writes[0].asked, 512u) << c.what;
        EXPECT_EQ(fake::current().writes[1].asked, 88u) << c.what;
    }
    // On the stream: the game's failed write, as on any other handle.
    for (const fake::write_fault fault : {fake::write_fault{6, 0}, fake::write_fault{0, 3}}) {
        fake::reset();
        fake::current().utf8_terminals = {fake::output_handle};
        fake::current().write_faults[1] = fault;
        console::init_runtime();
        // With CR LF this is four bytes, six units in UTF-8. When three units are taken, only the
        // first character is out whole, one byte of four, and the stream reports 101 as it does
        // for the failed call.
        console::write_text(console::std_output, text("\xA0\xA1"));
        console::end_line(console::std_output);
        EXPECT_EQ(io_result, 101) << fault.error << " " << fault.taken;
    }
}

TEST_F(output, the_stream_stays_usable_after_a_failed_write) {
    fake::current().write_faults[1] = {112, 0};
    console::write_text(console::std_output, text("lost"));
    console::end_line(console::std_output);
    ASSERT_EQ(io_result, 101);
    // The error stays until it is cleared, and until then the stream would ignore the next text.
    // The last write being exactly "kept\r\n" shows that "lost" is not sent later.
    io_result = 0;
    console::write_text(console::std_output, text("kept"));
    console::end_line(console::std_output);
    EXPECT_EQ(io_result, 0);
    EXPECT_EQ(fake::writes_to(fake::output_handle).back(), "kept\r\n");
}

TEST_F(output, flushing_an_empty_stream_makes_no_write) {
    console::flush_standard_streams();
    EXPECT_TRUE(fake::current().writes.empty());
}

TEST_F(output, a_failed_line_end_of_write_line_ends_the_process_with_101) {
    fake::current().write_faults[1] = {109, 0};
    const int status = fake::run([] {
        // The text fits in the buffer, so the first write, the one that fails, comes at the line
        // end. The process ends inside this call, and the second line is never begun.
        console::write_line({reinterpret_cast<const std::uint8_t*>("abc"), 3});
        console::write_line({reinterpret_cast<const std::uint8_t*>("never"), 5});
    });
    EXPECT_EQ(status, 101);
    EXPECT_EQ(fake::written_to(fake::output_handle), "");
    const report::parsed report =
        report::parse(fake::written_to(fake::error_handle), 2 * sizeof(std::uintptr_t));
    EXPECT_TRUE(report.well_formed) << report.problem;
    EXPECT_EQ(report.number, 101u);
}

} // namespace

namespace {

TEST(exit_sequence, flushes_what_is_pending_then_removes_the_fault_handler) {
    fake::reset();
    console::init_runtime();
    // A filter of the test's own is put in place, so that the null pointer at the end can only
    // come from the exit sequence.
    fake::current().filter = [](platform::fault_record&) {
        return platform::exception_continue_search;
    };
    const int status = fake::run([] {
        // No line end follows, so the two bytes stay in the buffer, and the flush on exit is what
        // sends them.
        console::write_text(console::std_output, {reinterpret_cast<const std::uint8_t*>("ab"), 2});
        console::halt_process(0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fake::writes_to(fake::output_handle), std::vector<std::string>{"ab"});
    EXPECT_EQ(fake::written_to(fake::error_handle), "");
    EXPECT_EQ(fake::current().filter, nullptr);
}

// The report first, then the final flush of what standard output still
// holds, and only then the fault handler's removal.
TEST(exit_sequence, reports_then_flushes_then_removes_the_fault_handler) {
    fake::reset();
    console::init_runtime();
    const int status = fake::run([] {
        console::write_text(console::std_output, {reinterpret_cast<const std::uint8_t*>("ab"), 2});
        console::run_error(201);
    });
    EXPECT_EQ(status, 201);
    const auto& writes = fake::current().writes;
    ASSERT_GE(writes.size(), 4u); // the error line, the address line, the empty line, "ab"
    // Leaves out the last write, which is the flush of standard output checked below.
    for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
        EXPECT_EQ(writes[i].handle, fake::error_handle) << "write " << i;
    }
    EXPECT_EQ(writes.back().handle, fake::output_handle);
    EXPECT_EQ(writes.back().bytes, "ab");
    for (const fake::write_call& call : writes) {
        // Each recorded write notes whether the filter was in place at that moment. Together with
        // the null pointer after the run, this puts the removal behind the last write.
        EXPECT_TRUE(call.filter_installed) << call.bytes;
    }
    EXPECT_EQ(fake::current().filter, nullptr);
}

TEST(exit_sequence, a_failed_report_line_skips_the_rest_and_keeps_the_status) {
    fake::reset();
    console::init_runtime();
    // Standard output holds nothing here, so the first write is the report's first line. The
    // failed call is recorded as well, hence the one write expected, and the status stays 201
    // instead of turning into the 101 of a failed write.
    fake::current().write_faults[1] = {6, 0};
    const int status = fake::run([] { console::run_error(201); });
    EXPECT_EQ(status, 201);
    EXPECT_EQ(fake::current().writes.size(), 1u);
}

} // namespace
