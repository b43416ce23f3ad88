// The shape of the story table: a tree rooted at the opening scene whose every
// path ends, and a closing action that fits each step's successors.
#include "game/story.hpp"
#include "support/story_paths.hpp"

#include <gtest/gtest.h>

#include <cstddef>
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

int index_of(step_name name) {
    return static_cast<int>(name);
}

TEST(story, is_a_tree_rooted_at_the_opening_scene_whose_every_path_ends) {
    int reached[game::step_count] = {};
    std::size_t endings = 0;
    for (const step& s : game::steps) {
        const int successors = s.close == closing::numbered_prompt ? 3 : 1;
        for (int i = 0; i < 3; ++i) {
            if (i >= successors) {
                EXPECT_EQ(s.next[i], step_name::none) << game::name_of(s);
            } else if (s.next[i] != step_name::none) {
                ++reached[index_of(s.next[i])];
            } else {
                EXPECT_EQ(s.close, closing::pause)
                    << game::name_of(s) << ": a prompt answer leads nowhere";
                ++endings;
            }
        }
        EXPECT_GE(s.line_count, 1) << game::name_of(s);
    }
    EXPECT_EQ(reached[index_of(step_name::opening)], 0);
    for (int i = 1; i < game::step_count; ++i) {
        EXPECT_EQ(reached[i], 1) << game::name_of(game::steps[i])
                                 << " must be reached from one place";
    }

    // Every step is reached from the opening scene and every path ends: a walk
    // that never meets a step twice visits them all, and the walk to every
    // ending finds each ending once.
    std::set<int> seen;
    std::vector<step_name> to_visit{step_name::opening};
    while (!to_visit.empty()) {
        const step_name at = to_visit.back();
        to_visit.pop_back();
        ASSERT_TRUE(seen.insert(index_of(at)).second) << game::name_of(game::steps[index_of(at)]);
        for (const step_name next : game::step_of(at).next) {
            if (next != step_name::none) {
                to_visit.push_back(next);
            }
        }
    }
    EXPECT_EQ(seen.size(), std::size_t{game::step_count});
    EXPECT_EQ(story_paths::every_ending().size(), endings);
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
