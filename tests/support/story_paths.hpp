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

} // namespace story_paths
