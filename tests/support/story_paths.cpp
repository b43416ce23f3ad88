/*
 * Walks the game's step table depth first from the opening and records the answers that lead to
 * each ending. The other functions turn those paths into input lines and whole sessions. Nothing
 * is cached, so each call to every_ending() walks the table afresh.
 */
#include "story_paths.hpp"

#include "game/story.hpp"

namespace story_paths {

namespace {

// `answers` is shared by the whole recursion and holds the way to the current step. Each push is
// popped after its branch, so the copy stored at an ending holds that way alone. The table must
// have no loop, or the recursion would not end.
void walk(game::step_name at, std::vector<int>& answers, std::vector<ending_path>& paths) {
    const game::step& step = game::step_of(at);
    if (step.close == game::closing::numbered_prompt) {
        for (int answer = 1; answer <= 3; ++answer) {
            answers.push_back(answer);
            walk(step.next[answer - 1], answers, paths);
            answers.pop_back();
        }
        return;
    }
    // A step without a numbered prompt takes one pause line, the final step included, so every
    // recorded path ends in 0.
    answers.push_back(0);
    if (step.next[0] == game::step_name::none) {
        paths.push_back({game::name_of(step), answers});
    } else {
        walk(step.next[0], answers, paths);
    }
    answers.pop_back();
}

} // namespace

std::vector<ending_path> every_ending() {
    std::vector<ending_path> paths;
    std::vector<int> answers;
    walk(game::step_name::opening, answers, paths);
    return paths;
}

std::vector<std::string> lines_of(const ending_path& path, const std::string& pause_line,
                                  const std::string& line_end) {
    std::vector<std::string> lines;
    for (const int answer : path.answers) {
        // With the default arguments the answers 0, 2, 0 become an empty line, a line with 2 and
        // another empty line.
        lines.push_back((answer == 0 ? pause_line : std::to_string(answer)) + line_end);
    }
    return lines;
}

std::string every_ending_session() {
    std::string session;
    for (const ending_path& path : every_ending()) {
        for (const std::string& line : lines_of(path)) {
            session += line;
        }
    }
    return session;
}

std::vector<transcript_session> transcript_sessions() {
    std::vector<transcript_session> sessions;
    for (const ending_path& path : every_ending()) {
        std::string input;
        for (const std::string& line : lines_of(path)) {
            input += line;
        }
        sessions.push_back({path.ending, input});
    }
    sessions.push_back({"all_endings_in_one_run", every_ending_session()});
    sessions.push_back({"no_branch", no_branch_session});
    return sessions;
}

} // namespace story_paths
