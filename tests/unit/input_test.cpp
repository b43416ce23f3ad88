// Console input through the fake platform: the answer syntax, the line
// discard and its reads, the end-of-input marker and failed reads.
#include "console/game_io.hpp"
#include "console/input.hpp"
#include "console/run_error.hpp"
#include "support/fake_platform.hpp"
#include "support/report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> answers;

void read_two_answers() {
    answers.push_back(console::read_choice());
    answers.push_back(console::read_choice());
}

void read_three_answers() {
    answers.push_back(console::read_choice());
    read_two_answers();
}

class input : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset();
        answers.clear();
        console::init_runtime();
    }

    // Runs `body` over `typed`, read in chunks of `chunk` bytes.
    int run(const std::string& typed, void (*body)(), std::size_t chunk = 256) {
        SetUp();
        fake::script_input(typed, chunk);
        return fake::run(body);
    }
};

struct answer_case {
    std::string typed; // one line, as typed before Enter
    int value;         // the answer, or -1 when the process ends
    int status;        // the run-time error when it does
};

const std::vector<answer_case>& answer_table() {
    static const std::vector<answer_case> table = {
        {"2", 2, 0},
        {"   3   and then words", 3, 0},
        {"1 2", 1, 0},
        {"+3", 3, 0},
        {"003", 3, 0},
        {"$3", 3, 0},
        {"x3", 3, 0},
        {"0x3", 3, 0},
        {"0X03", 3, 0},
        {"%11", 3, 0},
        {"&3", 3, 0},
        {"X3", 3, 0},
        {"255", 255, 0},
        {"$FF", 255, 0},
        {"$ff", 255, 0},
        {"0xff", 255, 0},
        {"&377", 255, 0},
        {"%11111111", 255, 0},
        {"0", 0, 0},
        {"00", 0, 0},
        {"+0", 0, 0},
        {"$0", 0, 0},
        {"0x0", 0, 0},
        {std::string("\t\0 7\0\t", 6), 7, 0},
        {"256", -1, 201},
        {"1000", -1, 201},
        {"4294967295", -1, 201},
        {"$FFFFFFFF", -1, 201},
        {"4294967296", -1, 106},
        {"$100000000", -1, 106},
        {"-1", -1, 106},
        {"-0", -1, 106},
        {"+", -1, 106},
        {"$", -1, 106},
        {"0x", -1, 106},
        {"x", -1, 106},
        {"1.5", -1, 106},
        {"1,2", -1, 106},
        {"12a", -1, 106},
        {"++1", -1, 106},
        {"+-1", -1, 106},
        {"0x1G", -1, 106},
        {"%12", -1, 106},
        {"&8", -1, 106},
        {"abc", -1, 106},
        {"\xE2\xAB\xA0", -1, 106}, // a Cyrillic word in code page 866
        {"0$1", -1, 106},
        {std::string(255, '0') + "7", 0, 0},
        {std::string(254, '0') + "7", 7, 0},
        {std::string(300, '1'), -1, 106},
    };
    return table;
}

// Each answer is followed by a line holding 9, so a case also shows that the
// rest of its line, line end included, was thrown away; the chunk sizes move
// every byte of it across the edge of an OS read. Each case comes once first
// and once after an answer of 8, when it already stands in the buffer.
TEST_F(input, answers_at_a_numbered_prompt) {
    for (const std::size_t chunk : {256u, 1u, 2u, 3u, 7u}) {
        for (const answer_case& c : answer_table()) {
            for (const char* line_end : {"\r\n", "\n", "\r"}) {
                for (const bool after_an_answer : {false, true}) {
                    const std::string typed =
                        (after_an_answer ? "8\n" : "") + c.typed + line_end + "9\r\n";
                    const int status =
                        run(typed, after_an_answer ? read_three_answers : read_two_answers, chunk);
                    const std::string what = "typed [" + c.typed + "] chunk " +
                                             std::to_string(chunk) +
                                             (after_an_answer ? " after 8" : "");
                    std::vector<int> expected;
                    if (after_an_answer) {
                        expected.push_back(8);
                    }
                    if (c.value < 0) {
                        EXPECT_EQ(status, c.status) << what;
                    } else {
                        EXPECT_EQ(status, -1) << what;
                        expected.insert(expected.end(), {c.value, 9});
                    }
                    EXPECT_EQ(answers, expected) << what;
                }
            }
        }
    }
}

TEST_F(input, empty_and_blank_lines_before_the_answer_are_skipped) {
    run("\r\n\n \t \r\n\r\n   \n2\n", read_two_answers);
    EXPECT_EQ(answers, (std::vector<int>{2, 0}));
    EXPECT_TRUE(console::input_exhausted);
}

TEST_F(input, an_answer_without_a_line_end_still_counts) {
    const int status = run("5", read_two_answers);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(answers, (std::vector<int>{5, 0}));
    EXPECT_TRUE(console::input_exhausted);
}

TEST_F(input, end_of_input_before_a_token_is_answer_0_and_reads_no_more) {
    run("  \n", [] {
        answers.push_back(console::read_choice());
        answers.push_back(fake::current().read_calls);
    });
    EXPECT_EQ(answers, (std::vector<int>{0, 2}));
    EXPECT_TRUE(console::input_exhausted);
}

TEST_F(input, the_end_of_input_marker_stays_and_stops_every_later_read) {
    for (const std::string typed : {"7\x1A", "7\n\x1A\n",
                                    " \x1A"
                                    "3\n"}) {
        run(typed, [] {
            answers.push_back(console::read_choice());
            const int reads = fake::current().read_calls;
            answers.push_back(console::read_choice());
            console::skip_line();
            answers.push_back(console::read_choice());
            answers.push_back(fake::current().read_calls - reads);
        });
        const int first = typed[0] == '7' ? 7 : 0;
        EXPECT_EQ(answers, (std::vector<int>{first, 0, 0, 0})) << typed;
        EXPECT_TRUE(console::input_exhausted) << typed;
        EXPECT_EQ(console::std_input.buffer[console::std_input.position], 26) << typed;
    }
}

// Once a read has delivered nothing, no operation reads again: on a terminal
// the end of input is typed once.
TEST_F(input, the_end_of_input_lasts) {
    const std::vector<std::vector<fake::read_result>> scripts = {
        {{"5"}},              // a last answer without a line end
        {{"2\n"}, {"", 109}}, // the writer of a pipe has gone
        {{"2\n"}},            // the end after a whole line
    };
    for (const auto& script : scripts) {
        SetUp();
        fake::current().reads = script;
        fake::run([] {
            answers.push_back(console::read_choice());
            const int reads = fake::current().read_calls;
            console::skip_line();
            answers.push_back(console::read_choice());
            console::skip_line();
            answers.push_back(fake::current().read_calls - reads);
        });
        EXPECT_EQ(answers[1], 0) << script[0].bytes;
        EXPECT_EQ(answers[2], script[0].bytes == "5" ? 0 : 1) << script[0].bytes;
        EXPECT_TRUE(console::input_exhausted) << script[0].bytes;
    }
}

// Byte 26 inside a pause line stops the discard in front of it, and stays.
TEST_F(input, the_end_of_input_marker_stops_a_pause_line) {
    run("ab\x1A\n3\n", [] {
        console::skip_line();
        answers.push_back(console::read_choice());
    });
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_EQ(console::std_input.buffer[console::std_input.position], 26);
}

// Reading from a stream that is not open for input takes nothing and leaves
// the code of the stream's mode.
TEST_F(input, a_stream_not_open_for_input_reads_nothing) {
    const std::pair<console::stream_mode, std::uint16_t> modes[] = {
        {console::stream_mode::closed, 103}, {console::stream_mode::output, 104}};
    for (const auto& [mode, code] : modes) {
        SetUp();
        fake::script_input("7\n");
        console::text_stream stream = console::std_input;
        stream.mode = mode;
        bool token_found = true;
        EXPECT_EQ(console::read_unsigned(stream, token_found), 0u);
        EXPECT_FALSE(token_found);
        EXPECT_EQ(console::io_result, code);
        console::io_result = 0;
        console::discard_line(stream);
        EXPECT_EQ(console::io_result, code);
        EXPECT_EQ(fake::current().read_calls, 0);
    }
}

// The line discard stops at LF, CR LF or a lone CR; a CR that ends a read
// costs one more read to see what follows it.
TEST_F(input, a_pause_takes_exactly_one_line) {
    struct pause_case {
        std::vector<std::string> reads;
        int reads_for_the_pause;
        int next_answer;
    };
    const pause_case cases[] = {
        {{"anything\n4\n"}, 1, 4},
        {{"anything\r\n4\n"}, 1, 4},
        {{"anything\r4\n"}, 1, 4},
        {{"\n4\n"}, 1, 4},
        {{"\r", "\n4\n"}, 2, 4},
        {{"\r", "4\n"}, 2, 4},
        {{"abc\r", "\r\n4\n"}, 2, 4}, // a lone CR; the empty line behind it is the next
        {{std::string(256, 'z'), std::string(256, 'z'), "zz\n4\n"}, 3, 4},
        {{"last line without an end"}, 2, 0},
    };
    // Each case comes once first and once after an answer of 8 in its first
    // read, when the pause line already stands in the buffer.
    for (const pause_case& c : cases) {
        for (const bool after_an_answer : {false, true}) {
            SetUp();
            for (const std::string& bytes : c.reads) {
                fake::current().reads.push_back({bytes});
            }
            if (after_an_answer) {
                fake::current().reads[0].bytes.insert(0, "8\n");
                fake::run([] {
                    answers.push_back(console::read_choice());
                    console::skip_line();
                    answers.push_back(fake::current().read_calls);
                    answers.push_back(console::input_exhausted);
                    answers.push_back(console::read_choice());
                });
            } else {
                fake::run([] {
                    console::skip_line();
                    answers.push_back(fake::current().read_calls);
                    answers.push_back(console::input_exhausted);
                    answers.push_back(console::read_choice());
                });
            }
            std::vector<int> expected{c.reads_for_the_pause, false, c.next_answer};
            if (after_an_answer) {
                expected.insert(expected.begin(), 8);
            }
            EXPECT_EQ(answers, expected) << c.reads[0] << (after_an_answer ? " after 8" : "");
        }
    }
}

// Pauses in a row each take their own line, not one line between them.
TEST_F(input, pauses_in_a_row_take_a_line_each) {
    for (const std::string typed : {"8\nfirst\nsecond\n4\n", "8\n\n\n4\n", "8\n\nsecond\n4\n"}) {
        run(typed, [] {
            answers.push_back(console::read_choice());
            console::skip_line();
            console::skip_line();
            answers.push_back(console::read_choice());
        });
        EXPECT_EQ(answers, (std::vector<int>{8, 4})) << typed;
    }
}

TEST_F(input, a_pause_at_end_of_input_consumes_nothing) {
    run("", [] {
        console::skip_line();
        answers.push_back(fake::current().read_calls);
    });
    EXPECT_EQ(answers, (std::vector<int>{1}));
    EXPECT_TRUE(console::input_exhausted);
}

TEST_F(input, a_failed_read_ends_the_process_with_the_mapped_code) {
    struct read_case {
        std::vector<fake::read_result> reads;
        int status; // -1: no run-time error
    };
    const read_case cases[] = {
        {{{"", 6}}, 6},
        {{{"", 5}}, 5},
        {{{"", 31}}, 162},
        {{{"", 109}}, -1},         // broken pipe is the end of input
        {{{"12"}, {"", 31}}, 162}, // a valid number, then the read behind it fails
        {{{"ab"}, {"", 31}}, 106}, // an invalid token wins over the failed read
        {{{"2\n"}, {"", 6}}, 6},   // the second prompt's read fails
    };
    for (const read_case& c : cases) {
        SetUp();
        fake::current().reads = c.reads;
        EXPECT_EQ(fake::run(read_two_answers), c.status) << c.reads[0].bytes;
    }
}

// Standard input on a UTF-8 terminal: what each refill of the stream's
// buffer holds, in code page 866, until the end of input, read in the reads
// scripted; and an answer typed there in pieces.
TEST_F(input, typed_utf8_comes_in_as_code_page_866_on_a_utf8_terminal) {
    struct typed_case {
        const char* what;
        std::vector<std::string> reads;
        std::vector<std::string> refills; // each refill's bytes, the end not among them
        bool terminal;
    };
    // 128 characters of two units each, a whole read.
    std::string long_line;
    for (int i = 0; i < 128; ++i) {
        long_line += "\xD0\xB6"; // ж
    }
    const std::string cut_then_ascii = "2" + std::string(255, 'a');
    const typed_case cases[] = {
        {"Cyrillic and ASCII", {"\xD0\xB4\xD0\xB0 1\n"}, {"\xA4\xA0 1\n"}, true},
        {"a character split between reads", {"\xD0\xB4\xD0", "\xB0\n"}, {"\xA4", "\xA0\n"}, true},
        {"reads that convert to nothing are read past",
         {"\xE2", "\x84", "\x96", "1\n"},
         {"\xFC", "1\n"},
         true},
        {"a character code page 866 lacks and a malformed sequence",
         {"\xE2\x82\xAC\x80"
          "2\n"},
         {"??2\n"},
         true},
        {"a character cut short by the next read", {"\xD0", "2\n"}, {"?2\n"}, true},
        {"a character the end of input cuts short", {"1\xD0"}, {"1", "?"}, true},
        {"only a character's start before the end", {"\xD1"}, {"?"}, true},
        {"a read of 256 units", {long_line}, {std::string(128, '\xA6')}, true},
        {"a byte beyond the buffer, kept for the next refill",
         {"\xD0", cut_then_ascii},
         {"?2" + std::string(254, 'a'), "a"},
         true},
        {"not a terminal: the units as they come",
         {"\xD0\xB4\xD0", "\xB0\n"},
         {"\xD0\xB4\xD0", "\xB0\n"},
         false},
    };
    for (const typed_case& c : cases) {
        fake::reset();
        if (c.terminal) {
            fake::current().utf8_terminals = {fake::input_handle};
        }
        console::init_runtime();
        fake::current().reads.clear();
        for (const std::string& read : c.reads) {
            fake::current().reads.push_back({read});
        }
        std::vector<std::string> refills;
        console::text_stream& in = console::std_input;
        for (console::fill_input(in); in.count != 0; console::fill_input(in)) {
            refills.emplace_back(reinterpret_cast<const char*>(in.buffer), in.count);
        }
        EXPECT_EQ(refills, c.refills) << c.what;
        EXPECT_EQ(console::io_result, 0) << c.what;
        // The end of input is one read that gives nothing, and lasts.
        console::fill_input(in);
        EXPECT_EQ(in.count, 0) << c.what;
        EXPECT_EQ(fake::current().read_calls, static_cast<int>(c.reads.size()) + 1) << c.what;
    }
    // An answer and a pause line typed in pieces, Cyrillic among them.
    fake::reset();
    fake::current().utf8_terminals = {fake::input_handle};
    console::init_runtime();
    fake::current().reads = {{"\xD0"}, {"\xB4\xD0\xB0\n2 \xD1"}, {"\x91\n"}, {"3\n"}};
    const int status = fake::run([] {
        console::skip_line();
        read_two_answers();
    });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(answers, (std::vector<int>{2, 3}));
}

TEST_F(input, map_os_error_replaces_io_result) {
    const std::pair<std::uint32_t, std::uint16_t> table[] = {
        {19, 150},
        {25, 156},
        {31, 162},
        {32, 5},
        {112, 101},
        {145, 5},
        {183, 5},
        {206, 3},
        {6, 6},
        {18, 18},
        {65535, 65535},
        {0, 0},
        // Codes beyond 16 bits: none may read as success or as another code.
        {65536, 162},
        {65537, 162},
        {70000, 162},
        {0xFFFFFFFF, 162}};
    for (const auto& [os_code, expected] : table) {
        console::io_result = 999;
        console::map_os_error(os_code);
        EXPECT_EQ(console::io_result, expected) << os_code;
    }
}

TEST_F(input, the_runtime_error_report_names_the_number) {
    const int status = run("abc\n", read_two_answers);
    EXPECT_EQ(status, 106);
    const report::parsed report =
        report::parse(fake::written_to(fake::error_handle), 2 * sizeof(std::uintptr_t));
    EXPECT_TRUE(report.well_formed) << report.problem;
    EXPECT_EQ(report.number, 106u);
    EXPECT_EQ(fake::written_to(fake::output_handle), "");
}

} // namespace
