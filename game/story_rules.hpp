// The story's shape, checked while the story table is compiled: a tree
// rooted at the opening scene. Every answer of a prompt names a step, each
// step is reached from one place only, no way on leads back into the path
// that came to it (so every path ends in an ending, after which the game
// starts over), and every step is reached from the opening. A story edit
// that breaks one of these stops the build, and the compiler's message names
// the rule and the step: the rule's routine for that step below, which is
// not constexpr, is what the check reaches.
#pragma once

#include "story.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace game::story_rules {

// Not constexpr on purpose: one of these reached while the table is checked
// makes the compiler reject the story and name the step.
#define TYRYMBUM_STEP_RULES(name, ...)                                                             \
    void answer_names_no_step_at_##name();                                                         \
    void step_reached_from_two_places_##name();                                                    \
    void path_never_ends_it_loops_back_from_##name();                                              \
    void step_not_reached_from_the_opening_##name();
TYRYMBUM_STORY_STEPS(TYRYMBUM_STEP_RULES, TYRYMBUM_STEP_RULES)
#undef TYRYMBUM_STEP_RULES

enum class rule : std::uint8_t {
    answer_names_a_step,
    reached_from_one_place,
    path_ends,
    reached_from_the_opening,
};

consteval void broken(rule broken_rule, step_name at) {
    switch (at) {
#define TYRYMBUM_STEP_BROKEN(name, ...)                                                            \
    case step_name::name:                                                                          \
        switch (broken_rule) {                                                                     \
        case rule::answer_names_a_step:                                                            \
            answer_names_no_step_at_##name();                                                      \
            return;                                                                                \
        case rule::reached_from_one_place:                                                         \
            step_reached_from_two_places_##name();                                                 \
            return;                                                                                \
        case rule::path_ends:                                                                      \
            path_never_ends_it_loops_back_from_##name();                                           \
            return;                                                                                \
        case rule::reached_from_the_opening:                                                       \
            step_not_reached_from_the_opening_##name();                                            \
            return;                                                                                \
        }                                                                                          \
        return;
        TYRYMBUM_STORY_STEPS(TYRYMBUM_STEP_BROKEN, TYRYMBUM_STEP_BROKEN)
#undef TYRYMBUM_STEP_BROKEN
    case step_name::none:
        return;
    }
}

constexpr std::size_t index_of(step_name name) {
    return static_cast<std::size_t>(name);
}

// The ways on that a step's closing action has: three answers, or one line.
constexpr int ways_on(const step& s) {
    return s.close == closing::numbered_prompt ? 3 : 1;
}

// True when the table is such a tree; otherwise the first broken rule, in
// the order above, stops the constant evaluation at the step it names.
template <std::size_t N>
consteval bool is_a_tree(const std::array<step, N>& steps) {
    for (const step& s : steps) {
        for (int way = 0; way < ways_on(s); ++way) {
            if (s.close == closing::numbered_prompt && s.next[way] == step_name::none) {
                broken(rule::answer_names_a_step, static_cast<step_name>(&s - steps.data()));
                return false;
            }
        }
    }

    std::array<int, N> reached{};
    for (const step& s : steps) {
        for (int way = 0; way < ways_on(s); ++way) {
            const step_name next = s.next[way];
            if (next != step_name::none && ++reached[index_of(next)] > 1) {
                broken(rule::reached_from_one_place, next);
                return false;
            }
        }
    }

    // A walk from the opening scene, depth first: a way on that leads to a
    // step on the path that came to it is a loop, whose path never ends.
    std::array<bool, N> seen{};
    std::array<bool, N> on_path{};
    std::array<step_name, N> path{};
    std::array<int, N> next_way{};
    std::size_t depth = 1;
    path[0] = step_name::opening;
    seen[0] = on_path[0] = true;
    while (depth > 0) {
        const step_name at = path[depth - 1];
        const step& s = steps[index_of(at)];
        if (next_way[depth - 1] == ways_on(s)) {
            on_path[index_of(at)] = false;
            --depth;
            continue;
        }
        const step_name next = s.next[next_way[depth - 1]++];
        if (next == step_name::none) {
            continue;
        }
        if (on_path[index_of(next)]) {
            broken(rule::path_ends, at);
            return false;
        }
        if (!seen[index_of(next)]) {
            seen[index_of(next)] = on_path[index_of(next)] = true;
            path[depth] = next;
            next_way[depth] = 0;
            ++depth;
        }
    }

    for (std::size_t i = 0; i < N; ++i) {
        if (!seen[i]) {
            broken(rule::reached_from_the_opening, static_cast<step_name>(i));
            return false;
        }
    }
    return true;
}

} // namespace game::story_rules
