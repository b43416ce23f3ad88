// The story as data: every step with its lines, its closing action and where
// it leads. The driver (main.cpp) plays any step by the same rules.
#pragma once

#include "console/message_text.hpp"

#include <cstdint>

namespace game {

// In depth-first order from the opening scene: each step is followed by the
// steps its answers 1, 2 and 3 lead to, a pausing step by its successor.
enum class step_name : std::uint8_t {
    opening,
    remember,
    patriarch,
    chase,
    shielded,
    tunnel,
    bus,
    light,
    way_out,
    boulder,
    stumbled,
    lord,
    businessman,
    cookie,
    verdict,
    cookie_god,
    greeting,
    world_collapse,
    cirrhosis,
    water_and_food,
    depression,
    torn_apart,
    wifi,
    first_post,
    memes,
    none, // no successor: the step is an ending
};

inline constexpr std::uint8_t step_count = static_cast<std::uint8_t>(step_name::none);

enum class closing : std::uint8_t {
    numbered_prompt, // answers 1, 2 and 3 lead to next[0], next[1], next[2]
    pause,           // any line leads to next[0]
};

struct step {
    const char* name;
    const console::message_text* lines;
    std::uint8_t line_count;
    closing close;
    step_name next[3];
};

extern const step steps[step_count];
extern const console::message_text banner[5];

inline const step& step_of(step_name name) {
    return steps[static_cast<std::uint8_t>(name)];
}

} // namespace game
