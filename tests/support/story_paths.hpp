// The way to every ending, computed from the story table the game plays, so
// that tests and scripts follow the story as it stands.
#pragma once

#include <string>
#include <vector>

namespace story_paths {

// One input line on the way: an answer at a numbered prompt (1 to 3), or a
// pause (0), whose line may hold anything.
struct ending_path {
    std::string ending;
    std::vector<int> answers;
};

// Every ending, in the story's depth-first order.
std::vector<ending_path> every_ending();

// The lines of one path: each answer as its digit, each pause as
// `pause_line`, every line ended by `line_end`.
std::vector<std::string> lines_of(const ending_path& path, const std::string& pause_line = "",
                                  const std::string& line_end = "\n");

// Every ending once, in order, each pause an empty line: the checked-in
// session (tests/sessions/every_ending.txt) that the scripts play.
std::string every_ending_session();

// Answers that name no branch (0, 4, 17, 255), and answers followed by more
// words on their line, from the opening scene on.
inline constexpr const char* no_branch_session = "0\n4\n17\n255\n1 1\n1 and more\n1\n9\n";

// A transcript in tests/e2e/transcripts/ (`name`.txt) and the input that
// plays it: every ending's way, each pause an empty line; every ending in
// one run, the checked-in session; the answers that name no branch.
struct transcript_session {
    std::string name;
    std::string input;
};
std::vector<transcript_session> transcript_sessions();

} // namespace story_paths
