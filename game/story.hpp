// The story as data: every step with its lines, its closing action and where
// it leads. The driver (main.cpp) plays any step by the same rules.
#pragma once

#include "console/message_text.hpp"

#include <array>
#include <cstdint>

namespace game {

// Every step of the story, each declared once, in depth-first order from the
// opening scene: each step is followed by the steps its answers 1, 2 and 3
// lead to, a pausing step by its successor.
//   PROMPT(name, on_1, on_2, on_3): a numbered prompt, whose answers 1, 2 and
//     3 lead to those steps;
//   PAUSE(name, next): a pause, after which any line leads to `next`; an
//     ending leads to none.
// The step's lines are `name_lines` in story.cpp. This one list makes
// step_name, the story table the game plays and the names for tools.
#define TYRYMBUM_STORY_STEPS(PROMPT, PAUSE)                                                        \
    PROMPT(opening, remember, torn_apart, wifi)                                                    \
    PROMPT(remember, patriarch, cookie, water_and_food)                                            \
    PROMPT(patriarch, chase, lord, businessman)                                                    \
    PROMPT(chase, shielded, tunnel, stumbled)                                                      \
    PAUSE(shielded, none)                                                                          \
    PROMPT(tunnel, bus, light, boulder)                                                            \
    PAUSE(bus, none)                                                                               \
    PAUSE(light, way_out)                                                                          \
    PAUSE(way_out, none)                                                                           \
    PAUSE(boulder, none)                                                                           \
    PAUSE(stumbled, none)                                                                          \
    PAUSE(lord, none)                                                                              \
    PAUSE(businessman, none)                                                                       \
    PAUSE(cookie, verdict)                                                                         \
    PAUSE(verdict, cookie_god)                                                                     \
    PROMPT(cookie_god, greeting, world_collapse, cirrhosis)                                        \
    PAUSE(greeting, none)                                                                          \
    PAUSE(world_collapse, none)                                                                    \
    PAUSE(cirrhosis, none)                                                                         \
    PAUSE(water_and_food, depression)                                                              \
    PAUSE(depression, none)                                                                        \
    PAUSE(torn_apart, none)                                                                        \
    PAUSE(wifi, first_post)                                                                        \
    PAUSE(first_post, memes)                                                                       \
    PAUSE(memes, none)

#define TYRYMBUM_STEP_NAME(name, ...) name,
enum class step_name : std::uint8_t {
    TYRYMBUM_STORY_STEPS(TYRYMBUM_STEP_NAME, TYRYMBUM_STEP_NAME)
        none, // no successor: the step is an ending
};
#undef TYRYMBUM_STEP_NAME

inline constexpr std::uint8_t step_count = static_cast<std::uint8_t>(step_name::none);

enum class closing : std::uint8_t {
    numbered_prompt, // answers 1, 2 and 3 lead to next[0], next[1], next[2]
    pause,           // any line leads to next[0]
};

// A step as the game plays it: where its lines begin in story_text, how many
// there are, its closing action and where it leads.
struct step {
    std::uint16_t text;
    std::uint8_t line_count;
    closing close;
    step_name next[3];
};

// Each line's line end, CR LF, is stored after it where the build allows.
using console::line_ends_stored;
inline constexpr std::uint8_t stored_line_end_length = line_ends_stored ? 2 : 0;

// Every line that the game writes, the banner's first and then each step's,
// stored once: a length byte, then the line's code page 866 bytes, then its
// line end where line_ends_stored.
extern const std::uint8_t* const story_text;

extern const std::array<step, step_count> steps;

inline const step& step_of(step_name name) {
    return steps[static_cast<std::uint8_t>(name)];
}

// The line that begins at `at` in story_text, and the one after a line.
inline console::message_text line_at(std::uint16_t at) {
    return {story_text + at + 1, story_text[at], line_ends_stored};
}
inline console::message_text next_line(console::message_text line) {
    const std::uint8_t* const after = line.bytes + line.length + stored_line_end_length;
    return {after + 1, after[0], line_ends_stored};
}

// The banner: the first lines of story_text.
inline constexpr std::uint8_t banner_line_count = 5;
inline console::message_text first_banner_line() {
    return line_at(0);
}

// Line `index` of a step.
inline console::message_text line_of(const step& s, std::uint8_t index) {
    console::message_text line = line_at(s.text);
    while (index-- > 0) {
        line = next_line(line);
    }
    return line;
}

// Each step's name, in the order of step_name: for tools and tests, since the
// game itself writes none (story_names.cpp).
extern const char* const step_names[step_count];

inline const char* name_of(const step& s) {
    return step_names[&s - steps.data()];
}

} // namespace game
