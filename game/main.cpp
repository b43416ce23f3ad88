// The game driver: the banner once, then one play-through after another.
#include "console/game_io.hpp"
#include "console/run_error.hpp"
#include "story.hpp"

namespace game {

std::uint8_t A; // the answer read last
std::uint8_t B; // the play flag: the main loop runs while it is 1

namespace {

// Input has run out (or the end-of-input marker stands): nothing the player
// can still send would move the story, so the process ends normally instead
// of writing the opening scene for ever.
void end_if_input_exhausted() {
    if (console::input_exhausted) {
        console::halt_process(0);
    }
}

// From the opening scene to an ending, or to an answer that names no branch.
void play_through() {
    step_name current = step_name::opening;
    for (;;) {
        const step& now = step_of(current);
        console::message_text line = line_at(now.text);
        for (std::uint8_t left = now.line_count; left != 0; --left, line = next_line(line)) {
            console::write_line(line);
        }
        if (now.close == closing::numbered_prompt) {
            A = console::read_choice();
            end_if_input_exhausted();
            if (A < 1 || A > 3) {
                return;
            }
            current = now.next[A - 1];
        } else {
            console::skip_line();
            end_if_input_exhausted();
            current = now.next[0];
            if (current == step_name::none) {
                B = 1;
                return;
            }
        }
    }
}

} // namespace

} // namespace game

// The game's main routine, which the process entry starts.
extern "C" [[gnu::hot]] void game_main() {
    using namespace game;
    console::init_runtime();
    console::message_text line = first_banner_line();
    for (std::uint8_t i = 0; i < banner_line_count; ++i, line = next_line(line)) {
        console::write_line(line);
    }
    console::write_empty_line();
    if (B == 0) {
        B = 1;
    }
    while (B == 1) {
        play_through();
    }
    console::halt_process(0);
}
