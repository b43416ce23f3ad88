// The shape of the story table: a tree rooted at the opening scene whose every
// path ends, and a closing action that fits each step's successors.
#include "game/story.hpp"
#include "support/story_paths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using game::closing;
using game::step;
using game::step_name;

int index_of(step_name name) {
    return static_cast<int>(name);
}

TEST(story, is_a_tree_of_25_steps_rooted_at_the_opening_scene_with_13_endings) {
    ASSERT_EQ(game::step_count, 25);
    int reached[game::step_count] = {};
    int endings = 0;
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
    EXPECT_EQ(endings, 13);
    EXPECT_EQ(reached[index_of(step_name::opening)], 0);
    for (int i = 1; i < game::step_count; ++i) {
        EXPECT_EQ(reached[i], 1) << game::name_of(game::steps[i])
                                 << " must be reached from one place";
    }

    // Every step is reached from the opening scene and every path ends: a walk
    // that never meets a step twice visits all 25.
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
    EXPECT_EQ(seen.size(), 25u);
}

TEST(story, steps_are_indexed_by_their_names) {
    const char* const names[] = {
        "opening",    "remember",   "patriarch",      "chase",      "shielded",
        "tunnel",     "bus",        "light",          "way_out",    "boulder",
        "stumbled",   "lord",       "businessman",    "cookie",     "verdict",
        "cookie_god", "greeting",   "world_collapse", "cirrhosis",  "water_and_food",
        "depression", "torn_apart", "wifi",           "first_post", "memes"};
    for (int i = 0; i < game::step_count; ++i) {
        EXPECT_EQ(std::string(game::name_of(game::steps[i])), names[i]);
    }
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
    ASSERT_EQ(paths.size(), 13u);
    EXPECT_EQ(paths.front().ending, "shielded");
    EXPECT_EQ(paths.front().answers, (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(paths.back().ending, "memes");
    EXPECT_EQ(paths.back().answers, (std::vector<int>{3, 0, 0, 0}));
}

} // namespace
