// A story with one step added by the writer's recipe alone (story_variant.cmake):
// a pause after the bus that leads to a new ending. The step list, the story
// table, the names for tools, the ways to every ending and the game itself
// all take it in; the checked-in session, a transcript, must then be made
// anew, and the story test says so.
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
            // opening 1, remember 1, patriarch 1, chase 2, tunnel 1, bus, afterlife
            EXPECT_EQ(path.answers, (std::vector<int>{1, 1, 1, 2, 1, 0, 0}));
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
    for (const char* line : {"1\r\n", "1\r\n", "1\r\n", "2\r\n", "1\r\n", "\r\n", "\r\n"}) {
        fake::current().reads.push_back({line});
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
