// A story with one step added by the writer's recipe alone (story_variant.cmake):
// a pause after the bus that leads to a new ending. The step list, the story
// table, the names for tools, the ways to every ending and the game itself
// all take it in; the checked-in session, a transcript, must then be made
// anew (the story_refresh target), and the story test says so. The ways are
// read from the variant's own table, not spelled out.
#include "game/story.hpp"
#include "platform/platform.hpp"
#include "support/fake_platform.hpp"
#include "support/story_paths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::step_name;

// The answers that lead from the opening scene to step `to`, found in the
// table by walking from the step back to the one place it is reached from:
// the number of the answer at a prompt, 0 at a pause.
std::vector<int> answers_to(step_name to) {
    std::vector<int> answers;
    while (to != step_name::opening) {
        const game::step* from = nullptr;
        int way = 0;
        for (const game::step& s : game::steps) {
            for (int i = 0; i < 3; ++i) {
                if (s.next[i] == to) {
                    from = &s;
                    way = i;
                }
            }
        }
        if (from == nullptr) {
            ADD_FAILURE() << "no step leads to " << game::name_of(game::step_of(to));
            return {};
        }
        answers.insert(answers.begin(), from->close == game::closing::pause ? 0 : way + 1);
        to = static_cast<step_name>(from - game::steps.data());
    }
    return answers;
}

const game::step* step_named(const std::string& name) {
    for (const game::step& s : game::steps) {
        if (name == game::name_of(s)) {
            return &s;
        }
    }
    return nullptr;
}

TEST(added_step, the_added_step_stands_in_the_table_under_its_name) {
    const game::step* added = step_named("afterlife");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(&game::step_of(step_name::afterlife), added);
    EXPECT_EQ(game::step_of(step_name::bus).next[0], step_name::afterlife);
    EXPECT_EQ(added->close, game::closing::pause);
    EXPECT_EQ(added->next[0], step_name::none);
    ASSERT_EQ(added->line_count, 1);
    // "Ты очнулся" in code page 866.
    const console::message_text line = game::line_of(*added, 0);
    ASSERT_GE(line.length, 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.bytes), 10),
              "\x92\xEB \xAE\xE7\xAD\xE3\xAB\xE1\xEF");
    // A step after it in the list is still the one its name says.
    EXPECT_STREQ(game::name_of(game::step_of(step_name::light)), "light");
    EXPECT_EQ(game::step_of(step_name::tunnel).next[1], step_name::light);
}

TEST(added_step, the_ways_to_every_ending_take_the_added_step_in) {
    bool through_bus = false;
    for (const story_paths::ending_path& path : story_paths::every_ending()) {
        EXPECT_NE(path.ending, "bus") << "the bus leads on now";
        if (path.ending == "afterlife") {
            through_bus = true;
            // The way to the bus, its pause, the added step's pause.
            std::vector<int> through = answers_to(step_name::bus);
            ASSERT_FALSE(through.empty());
            through.insert(through.end(), {0, 0});
            EXPECT_EQ(path.answers, through);
        }
    }
    EXPECT_TRUE(through_bus);

    std::ifstream file(SESSION_FILE, std::ios::binary);
    ASSERT_TRUE(file) << SESSION_FILE;
    std::ostringstream checked_in;
    checked_in << file.rdbuf();
    EXPECT_NE(checked_in.str(), story_paths::every_ending_session())
        << "the checked-in session must be made anew for the added step";
}

TEST(added_step, the_game_plays_the_added_step) {
    fake::reset();
    std::vector<int> answers = answers_to(step_name::afterlife);
    ASSERT_FALSE(answers.empty());
    answers.push_back(0);
    for (const int answer : answers) {
        fake::current().reads.push_back({(answer == 0 ? "" : std::to_string(answer)) + "\r\n"});
    }
    EXPECT_EQ(fake::run(game_main), 0);
    const std::string out = fake::written_to(fake::output_handle);
    const console::message_text bus = game::line_of(game::step_of(step_name::bus), 0);
    const console::message_text added = game::line_of(game::step_of(step_name::afterlife), 0);
    const std::string bus_line(reinterpret_cast<const char*>(bus.bytes), bus.length);
    const std::string added_line(reinterpret_cast<const char*>(added.bytes), added.length);
    const std::size_t at_bus = out.find(bus_line + "\r\n");
    ASSERT_NE(at_bus, std::string::npos) << out;
    EXPECT_EQ(out.find(added_line + "\r\n"), at_bus + bus_line.size() + 2) << out;
}

} // namespace
