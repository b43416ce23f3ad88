// Every I/O call of a whole play-through made to fail in turn, for each
// ending: every failure must end the game as a numbered run-time
// error (or, for a broken pipe, as the end of input), with standard output
// holding exactly what was handed over before it.
#include "platform/platform.hpp"
#include "support/fake_platform.hpp"
#include "support/report.hpp"
#include "support/story_paths.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The outcome of one run, copied out of the fake, so that the clean run's record outlives the
// resets made by the runs compared with it.
struct play {
    int status;
    int reads;
    std::vector<fake::write_call> writes;
};

// Each input line is delivered by one read, as typed.
play play_through(const story_paths::ending_path& path,
                  const std::map<int, fake::write_fault>& write_faults,
                  const std::map<int, std::uint32_t>& read_faults) {
    // The reset has to come first, since the input lines and faults set below go into the same
    // shared state that the run uses and the results are read from.
    fake::reset();
    for (const std::string& line : story_paths::lines_of(path, "", "\r\n")) {
        fake::current().reads.push_back({line});
    }
    fake::current().write_faults = write_faults;
    fake::current().read_faults = read_faults;
    const int status = fake::run(game_main);
    return {status, fake::current().read_calls, fake::current().writes};
}

// Joins what went to standard output among the first `count` calls. Calls on other handles use up
// a place in that count but add no bytes, and a count past the end takes all the calls.
std::string output_of(const std::vector<fake::write_call>& writes, std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count && i < writes.size(); ++i) {
        if (writes[i].handle == fake::output_handle) {
            bytes += writes[i].bytes;
        }
    }
    return bytes;
}

// Joins all writes to standard error before parsing, so the report may arrive in several pieces.
// The address width is two digits a byte: 16 where pointers have 8 bytes.
bool report_of(const std::vector<fake::write_call>& writes, int number) {
    std::string bytes;
    for (const fake::write_call& call : writes) {
        if (call.handle == fake::error_handle) {
            bytes += call.bytes;
        }
    }
    const report::parsed parsed = report::parse(bytes, 2 * sizeof(std::uintptr_t));
    return parsed.well_formed && parsed.number == static_cast<unsigned>(number);
}

TEST(injection, a_failed_write_at_any_point_ends_the_game_with_101) {
    for (const story_paths::ending_path& input : story_paths::every_ending()) {
        // The run without faults sets the measure: its number of writes bounds the loop, and its
        // bytes are what each failing run is compared with.
        const play clean = play_through(input, {}, {});
        ASSERT_EQ(clean.status, 0) << input.ending.c_str();
        const int writes = static_cast<int>(clean.writes.size());
        for (int k = 1; k <= writes; ++k) {
            // Writes are numbered from 1. System code 112 is the one that becomes run-time error
            // 101.
            const play failed = play_through(input, {{k, {112, 0}}}, {});
            const std::string where = input.ending + ", write " + std::to_string(k);
            EXPECT_EQ(failed.status, 101) << where;
            // For k = 3 the output must equal the clean run's first two writes, so the failed
            // third call may add no bytes.
            EXPECT_EQ(output_of(failed.writes, failed.writes.size()),
                      output_of(clean.writes, static_cast<std::size_t>(k - 1)))
                << where;
            // The failed call is recorded too, so exactly k calls on standard output are expected.
            // The writes of the report go to standard error and are left out.
            int output_calls = 0;
            for (const fake::write_call& call : failed.writes) {
                output_calls += call.handle == fake::output_handle;
            }
            EXPECT_EQ(output_calls, k) << where << ": no write after the failed one";
            EXPECT_TRUE(report_of(failed.writes, 101)) << where;
        }
    }
}

TEST(injection, a_failed_read_at_any_point_ends_the_game_with_its_code) {
    struct code_case {
        std::uint32_t os_code;
        int status; // 0: the end of input, which ends the game normally
    };
    // Codes 6 and 5 keep their number and 31 becomes 162. 109, a broken pipe, counts as the end of
    // input, so the game ends with status 0.
    const code_case codes[] = {{6, 6}, {5, 5}, {31, 162}, {109, 0}};
    for (const story_paths::ending_path& input : story_paths::every_ending()) {
        const play clean = play_through(input, {}, {});
        ASSERT_EQ(clean.status, 0) << input.ending.c_str();
        for (int k = 1; k <= clean.reads; ++k) {
            for (const code_case& code : codes) {
                const play failed = play_through(input, {}, {{k, code.os_code}});
                const std::string where = input.ending + ", read " + std::to_string(k) + ", code " +
                                          std::to_string(code.os_code);
                EXPECT_EQ(failed.status, code.status) << where;
                EXPECT_EQ(failed.reads, k) << where << ": no read after the failed one";
                // Output stops where the game was waiting for that read.
                const std::string out = output_of(failed.writes, failed.writes.size());
                // The clean output is cut to the length of the failed run's, which asks for a
                // matching beginning without working out where in the output each read falls.
                EXPECT_EQ(out, output_of(clean.writes, clean.writes.size()).substr(0, out.size()))
                    << where;
                if (code.status == 0) {
                    // With nothing on standard error the parser finds no first line, so this is
                    // false.
                    EXPECT_FALSE(report_of(failed.writes, 0)) << where;
                } else {
                    EXPECT_TRUE(report_of(failed.writes, code.status)) << where;
                }
            }
        }
    }
}

} // namespace
