// The story table as tools and tests read it: closing actions that fit each
// step's successors, the names of the steps, and the checked-in session.
#include "game/story.hpp"
#include "support/story_paths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::closing;
using game::step;
using game::step_name;

// The tree itself (each step reached from one place, every step from the
// opening scene, every path ending, every answer naming a step) is checked
// while the table is compiled (game/story_rules.hpp). What the build does not
// check: a step's ways beyond its closing action lead nowhere, every step has
// a line, and the ways to every ending find each ending once.
TEST(story, closings_fit_their_ways_on_and_the_ways_to_every_ending_find_each_ending) {
    std::set<std::string> endings;
    for (const step& s : game::steps) {
        const int successors = s.close == closing::numbered_prompt ? 3 : 1;
        for (int i = successors; i < 3; ++i) {
            EXPECT_EQ(s.next[i], step_name::none) << game::name_of(s);
        }
        if (s.close == closing::pause && s.next[0] == step_name::none) {
            endings.insert(game::name_of(s));
        }
        EXPECT_GE(s.line_count, 1) << game::name_of(s);
    }
    std::set<std::string> found;
    for (const story_paths::ending_path& path : story_paths::every_ending()) {
        EXPECT_TRUE(found.insert(path.ending).second) << path.ending << " found twice";
    }
    EXPECT_EQ(found, endings);
}

// Tools and tests know a step by its name, and the game starts from the
// opening scene by its name in the code.
TEST(story, every_step_has_a_name_of_its_own) {
    std::set<std::string> names;
    for (const step& s : game::steps) {
        const std::string name = game::name_of(s);
        EXPECT_TRUE(std::regex_match(name, std::regex("[a-z][a-z0-9_]*"))) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " names two steps";
    }
    EXPECT_STREQ(game::name_of(game::step_of(step_name::opening)), "opening");
    EXPECT_EQ(&game::step_of(step_name::opening), &game::steps[0]);
}

// The scripts play the checked-in session; it must be the story's own.
TEST(story, the_checked_in_session_plays_every_ending_once_in_order) {
    std::ifstream file(SESSION_FILE, std::ios::binary);
    ASSERT_TRUE(file) << SESSION_FILE;
    std::ostringstream session;
    session << file.rdbuf();
    EXPECT_EQ(session.str(), story_paths::every_ending_session())
        << SESSION_FILE << " no longer follows the story table";
    const auto paths = story_paths::every_ending();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths.front().ending, "shielded");
    EXPECT_EQ(paths.front().answers, (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(paths.back().ending, "memes");
    EXPECT_EQ(paths.back().answers, (std::vector<int>{3, 0, 0, 0}));
}

} // namespace
