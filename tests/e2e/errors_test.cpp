// Run-time errors of the game executable: exit status, what standard output
// holds up to the failure, and the first line of the report.
#include "process.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using e2e::input_from;
using e2e::output_to;

// The banner, its empty line and the opening scene: 11 lines.
std::string lines_of(const std::string& bytes, int count) {
    std::size_t end = 0;
    for (int line = 0; line < count; ++line) {
        end = bytes.find("\r\n", end) + 2;
    }
    return bytes.substr(0, end);
}

struct error_case {
    const char* what;
    e2e::process_setup setup;
    int status;
    int lines_out; // lines of standard output before the failure; -1: none at all
    bool report;
};

TEST(runtime_errors, end_the_process_with_their_number) {
    const std::string full_run = e2e::run_game({"1\n1\n1\n"}).out;
    const error_case cases[] = {
        {"letters", {"abc\n"}, 106, 11, true},
        {"a Cyrillic word", {"\xAF\xE0\xA8\xA2\xA5\xE2\n"}, 106, 11, true},
        {"256", {"256 more words\n"}, 201, 11, true},
        {"4294967295", {"4294967295\n"}, 201, 11, true},
        {"4294967296", {"4294967296\n"}, 106, 11, true},
        {"256 deep in the story", {"1\n1\n1\n256\n"}, 201, 30, true},
        {"standard input closed", {"", input_from::closed}, 6, 11, true},
        {"standard output closed", {"1\n", input_from::pipe, output_to::closed}, 101, -1, true},
        {"standard output full", {"1\n", input_from::pipe, output_to::full_device}, 101, -1, true},
        {"reader of standard output gone",
         {"1\n", input_from::pipe, output_to::closed_pipe},
         101,
         -1,
         true},
        {"standard error closed",
         {"abc\n", input_from::file, output_to::pipe, true},
         106,
         11,
         false},
    };
    const std::regex first_line(
        "Runtime error ([0-9]+) at \\$([0-9A-F]{16})\r\n  \\$([0-9A-F]{16})\r\n");
    for (const error_case& c : cases) {
        const auto result = e2e::run_game(c.setup);
        EXPECT_EQ(result.status, c.status) << c.what;
        if (c.lines_out >= 0) {
            EXPECT_EQ(result.out, lines_of(full_run, c.lines_out)) << c.what;
        }
        if (!c.report) {
            EXPECT_EQ(result.err, "") << c.what;
            continue;
        }
        std::smatch report;
        ASSERT_TRUE(std::regex_search(result.err, report, first_line)) << c.what << result.err;
        EXPECT_EQ(report.position(0), 0) << c.what;
        EXPECT_EQ(report[1], std::to_string(c.status)) << c.what;
        EXPECT_EQ(report[2], report[3]) << c.what;
        EXPECT_EQ(result.err.substr(result.err.size() - 4), "\r\n\r\n") << c.what;
    }
}

} // namespace
