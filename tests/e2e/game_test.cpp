// The game executable end to end: every ending byte for byte against its
// transcript, the answers and pause lines of the driver's rules, end of
// input, and the run-time errors with their exit statuses.
#include "process.hpp"
#include "support/story_paths.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::input_from;

// A transcript is written as readable UTF-8 lines; the game's bytes are code
// page 866 with CR LF line ends.
std::string console_bytes(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    iconv_t convert = iconv_open("CP866", "UTF-8");
    std::string out(crlf.size(), '\0');
    char* in_at = crlf.data();
    char* out_at = out.data();
    std::size_t in_left = crlf.size();
    std::size_t out_left = out.size();
    const std::size_t done = iconv(convert, &in_at, &in_left, &out_at, &out_left);
    iconv_close(convert);
    EXPECT_NE(done, static_cast<std::size_t>(-1)) << "transcript is not code page 866 text";
    out.resize(out.size() - out_left);
    return out;
}

std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string transcript(const std::string& name) {
    return console_bytes(file_text(std::string(TRANSCRIPT_DIR) + "/" + name + ".txt"));
}

// The first lines of every run: the banner, its empty line, the opening scene.
std::string start_of_game() {
    const std::string all = transcript("torn_apart");
    std::size_t end = 0;
    for (int line = 0; line < 11; ++line) {
        end = all.find("\r\n", end) + 2;
    }
    return all.substr(0, end);
}

struct ending_case {
    std::string ending;
    std::string input;
};

// The way to every ending, with pause lines of every kind (empty, numbers,
// words, Cyrillic) and line ends that alternate between LF and CR LF.
std::vector<ending_case> endings() {
    const std::string pause_lines[] = {"", "7", "abc", "256", "-1", "zzz", "выход", " 3 "};
    std::vector<ending_case> cases;
    std::size_t next_pause = 0;
    for (const story_paths::ending_path& path : story_paths::every_ending()) {
        const std::string line_end = cases.size() % 2 == 0 ? "\n" : "\r\n";
        std::string input;
        for (const int answer : path.answers) {
            const std::string line = answer != 0
                                         ? std::to_string(answer)
                                         : pause_lines[next_pause++ % std::size(pause_lines)];
            input += line + line_end;
        }
        cases.push_back({path.ending, input});
    }
    return cases;
}

TEST(game, every_ending_matches_its_transcript_from_a_pipe_and_from_a_file) {
    for (const ending_case& c : endings()) {
        for (const input_from in : {input_from::pipe, input_from::file}) {
            const auto result = e2e::run_game({c.input, in});
            const char* how = in == input_from::pipe ? " from a pipe" : " from a file";
            EXPECT_EQ(result.status, 0) << c.ending << how;
            EXPECT_EQ(result.out, transcript(c.ending)) << c.ending << how;
            EXPECT_EQ(result.err, "") << c.ending << how;
        }
    }
}

TEST(game, answers_that_name_no_branch_and_answers_with_more_words) {
    const std::vector<ending_case> cases = {
        {"no_branch", story_paths::no_branch_session},
        {"all_endings_in_one_run", file_text(SESSION_FILE)},
    };
    for (const ending_case& c : cases) {
        const auto result = e2e::run_game({c.input});
        EXPECT_EQ(result.status, 0) << c.ending;
        EXPECT_EQ(result.out, transcript(c.ending)) << c.ending;
    }
}

// Input that arrives in pieces, each taken by a read of its own: what the
// game writes is what the same bytes at once make it write.
TEST(game, input_in_pieces_gives_what_the_same_input_at_once_gives) {
    const std::vector<std::string> cases[] = {
        // The second read ends with the line feed that the third begins
        // with; the third ends with the first digit of 34, its line feed
        // still to come, where a line feed of the first read still lies
        // just past the bytes read.
        {"2\n\n", "2\n", "\n3", "4\n"},
        // An answer's digit, then its line feed with the next answer.
        {"1", "\n2\n"},
    };
    for (const std::vector<std::string>& pieces : cases) {
        std::string whole;
        for (const std::string& piece : pieces) {
            whole += piece;
        }
        const auto at_once = e2e::run_game({whole});
        e2e::process_setup setup;
        setup.input_pieces = pieces;
        setup.piece_pause = std::chrono::milliseconds(300);
        const auto result = e2e::run_game(setup);
        EXPECT_EQ(result.status, 0) << whole << result.err;
        EXPECT_GT(result.out.size(), start_of_game().size()) << whole;
        EXPECT_TRUE(result.out == at_once.out)
            << whole << ": " << result.out.size() << " bytes against " << at_once.out.size();
    }
}

// A descriptor left non-blocking by whoever started the game: reads wait for
// input and writes for room, as they would on a blocking one. A long session
// fills the output pipe; one answer comes only after its read found nothing.
TEST(game, waits_on_non_blocking_descriptors) {
    if (e2e::testing_windows()) {
        GTEST_SKIP() << "descriptor flags are POSIX's";
    }
    std::string long_session;
    const std::vector<ending_case> all = endings();
    for (int round = 0; round < 200; ++round) {
        for (const ending_case& c : all) {
            long_session += c.input;
        }
    }
    struct waiting_case {
        const char* what;
        std::string input;
        std::size_t more_than; // bytes of output at least
    };
    const waiting_case cases[] = {
        {"a long session", long_session, static_cast<std::size_t>(65536) * 4},
        {"one answer", "2\n", start_of_game().size()},
    };
    for (const waiting_case& c : cases) {
        const auto blocking = e2e::run_game({c.input});
        e2e::process_setup setup{c.input};
        setup.nonblocking = true;
        const auto nonblocking = e2e::run_game(setup);
        EXPECT_EQ(nonblocking.status, 0) << c.what << ": " << nonblocking.err;
        EXPECT_GT(nonblocking.out.size(), c.more_than) << c.what;
        EXPECT_TRUE(nonblocking.out == blocking.out)
            << c.what << ": the output differs: " << nonblocking.out.size() << " bytes against "
            << blocking.out.size();
    }
}

// Output to a non-blocking TCP connection that its reader empties slowly:
// writes that find room for part of a line only, and must send the rest
// after it, as a pipe gets the same bytes whole.
TEST(game, partial_writes_to_a_slow_socket_give_the_bytes_of_a_pipe) {
    if (e2e::testing_windows() || e2e::testing_web()) {
        GTEST_SKIP() << "a POSIX descriptor flag";
    }
    const std::string input = file_text(SESSION_FILE);
    const auto through_pipe = e2e::run_game({input});
    ASSERT_EQ(through_pipe.out, transcript("all_endings_in_one_run"));
    for (int session = 0; session < 20; ++session) {
        e2e::process_setup setup{input};
        setup.out = e2e::output_to::slow_socket;
        const auto result = e2e::run_game(setup);
        EXPECT_EQ(result.status, 0) << "session " << session << ": " << result.err;
        ASSERT_TRUE(result.out == through_pipe.out)
            << "session " << session << ": " << result.out.size() << " bytes against "
            << through_pipe.out.size();
    }
}

// The game that the UTF-8 console starts on the player's terminal, told so
// by the environment entry TYRYMBUM_TERMINAL=UTF-8: every ending's way, typed
// there line by line (pause lines in Cyrillic and ASCII among the answers),
// shows the transcript in UTF-8. Told so with its output elsewhere, or on a
// terminal and told nothing or something else, it writes code page 866.
TEST(game, on_the_utf8_terminal_it_is_told_of_it_writes_and_reads_utf8) {
    if (e2e::testing_windows() || e2e::testing_web()) {
        GTEST_SKIP() << "the Linux game alone is started on the player's terminal";
    }
    using e2e::output_to;
    const std::string told = "TYRYMBUM_TERMINAL=UTF-8";
    struct terminal_case {
        const char* what;
        std::vector<std::string> environment;
        input_from in;
        output_to out;
        bool utf8;
    };
    const terminal_case cases[] = {
        {"on the terminal it is told of", {told}, input_from::terminal, output_to::terminal, true},
        {"told of a terminal, output to a pipe",
         {told},
         input_from::terminal,
         output_to::pipe,
         false},
        {"told of a terminal, input and output pipes",
         {told},
         input_from::pipe,
         output_to::pipe,
         false},
        {"on a terminal, told nothing", {}, input_from::terminal, output_to::terminal, false},
        {"on a terminal, told of another",
         {"TYRYMBUM_TERMINAL=UTF-8 "},
         input_from::terminal,
         output_to::terminal,
         false},
        {"on a terminal, told in other letters",
         {"TYRYMBUM_TERMINAL=utf-8"},
         input_from::terminal,
         output_to::terminal,
         false},
    };
    for (const terminal_case& c : cases) {
        for (const ending_case& ending : endings()) {
            // A terminal takes a line's carriage return for a line end of
            // its own: the line ends are line feeds alone.
            std::string typed;
            for (const char unit : ending.input) {
                if (unit != '\r') {
                    typed += unit;
                }
            }
            e2e::process_setup setup{typed, c.in};
            setup.out = c.out;
            setup.environment = c.environment;
            const auto result = e2e::run_game(setup);
            std::string wanted = transcript(ending.ending);
            if (c.utf8) {
                wanted.clear();
                for (const char unit :
                     file_text(std::string(TRANSCRIPT_DIR) + "/" + ending.ending + ".txt")) {
                    wanted += unit == '\n' ? std::string("\r\n") : std::string(1, unit);
                }
            }
            EXPECT_EQ(result.status, 0) << c.what << ", " << ending.ending << ": " << result.err;
            EXPECT_TRUE(result.out == wanted)
                << c.what << ", " << ending.ending << ": " << result.out.size() << " bytes against "
                << wanted.size() << "\n"
                << result.out.substr(0, 200);
        }
    }
}

TEST(game, end_of_input_ends_the_game_normally) {
    const std::string start = start_of_game();
    const std::string torn_apart = transcript("torn_apart");
    // The ending's line with no opening scene after it.
    const std::string opening = start.substr(start.find("\r\n\r\n") + 4);
    const std::string torn_apart_only = torn_apart.substr(0, torn_apart.size() - opening.size());
    struct eof_case {
        std::string input;
        std::string out;
    };
    const eof_case cases[] = {
        {"", start},
        {"\n \n\t\n", start},
        {"\x1A", start},
        {"  \x1A"
         "2\n",
         start},
        {"2\n", torn_apart_only},
        {"2\n\x1A", torn_apart_only},
        {"2\nlast line without an end", torn_apart},
        {"2\n\n\x1A"
         "2\n",
         torn_apart},
    };
    for (const eof_case& c : cases) {
        for (const input_from in : {input_from::pipe, input_from::file}) {
            const auto result = e2e::run_game({c.input, in});
            EXPECT_EQ(result.status, 0) << c.input;
            EXPECT_EQ(result.out, c.out) << c.input;
            EXPECT_EQ(result.err, "") << c.input;
        }
    }
}

} // namespace
