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

// A numbered prompt: the answer goes into A. True when it names a branch,
// that is, when it is 1, 2 or 3.
[[gnu::always_inline]] inline bool ask() {
    A = console::read_choice();
    end_if_input_exhausted();
    return A >= 1 && A <= 3;
}

// A pause: any line goes on.
[[gnu::always_inline]] inline void pause() {
    console::skip_line();
    end_if_input_exhausted();
}

// `count` lines from `line` on, each by write_line: in the routine that
// calls it, or a routine of its own where the build's engine compiles the
// routines that run often again, better (TYRYMBUM_HOT_LOOP): game_main is
// entered once, and such an engine never replaces code that is running.
[[TYRYMBUM_HOT_LOOP]] inline void write_lines(console::message_text line, std::uint8_t count) {
    for (; count != 0; --count, line = next_line(line)) {
        console::write_line(line);
    }
}

// From the opening scene to an ending, or to an answer that names no branch.
//
// A build for size plays the story table: one loop over the steps, and one
// over each step's lines.
//
// A build for speed plays each step in code of its own, made from the same
// list of steps: its lines are written by one write_line call after another,
// and each answer jumps straight to its successor's code. Between two writes
// the kernel's code runs, so the processor's branch predictor has no history
// of the game's own branches to go by, and a loop over steps or lines guesses
// wrong at least once per step; straight code per step has no such branch.
void play_through() {
    if constexpr (console::built_for_size) {
        step_name current = step_name::opening;
        for (;;) {
            const step& now = step_of(current);
            write_lines(line_at(now.text), now.line_count);
            if (now.close == closing::numbered_prompt) {
                if (!ask()) {
                    return;
                }
                current = now.next[A - 1];
            } else {
                pause();
                current = now.next[0];
                if (current == step_name::none) {
                    B = 1;
                    return;
                }
            }
        }
    } else {
        goto at_opening;
        // The step's line count is known where its code is made (the link
        // sees the story table), so the loop is written out in full.
#define TYRYMBUM_WRITE_STEP(name)                                                                  \
    {                                                                                              \
        const step& now = step_of(step_name::name);                                                \
        console::message_text line = line_at(now.text);                                            \
        _Pragma("GCC unroll 32") for (std::uint8_t left = now.line_count; left != 0;               \
                                      --left, line = next_line(line)) {                            \
            console::write_line(line);                                                             \
        }                                                                                          \
    }
#define TYRYMBUM_PLAY_PROMPT(name, on_1, on_2, on_3)                                               \
    at_##name : TYRYMBUM_WRITE_STEP(name);                                                         \
    if (!ask()) {                                                                                  \
        return;                                                                                    \
    }                                                                                              \
    if (A == 1) {                                                                                  \
        goto at_##on_1;                                                                            \
    }                                                                                              \
    if (A == 2) {                                                                                  \
        goto at_##on_2;                                                                            \
    }                                                                                              \
    goto at_##on_3;
#define TYRYMBUM_PLAY_PAUSE(name, next)                                                            \
    at_##name : TYRYMBUM_WRITE_STEP(name);                                                         \
    pause();                                                                                       \
    goto at_##next;
        TYRYMBUM_STORY_STEPS(TYRYMBUM_PLAY_PROMPT, TYRYMBUM_PLAY_PAUSE)
#undef TYRYMBUM_PLAY_PAUSE
#undef TYRYMBUM_PLAY_PROMPT
#undef TYRYMBUM_WRITE_STEP
    // An ending.
    at_none:
        B = 1;
    }
}

} // namespace

} // namespace game

// The game's main routine, which the process entry starts.
extern "C" [[gnu::hot]] void game_main() {
    using namespace game;
    console::init_runtime();
    write_lines(first_banner_line(), banner_line_count);
    console::write_empty_line();
    if (B == 0) {
        B = 1;
    }
    while (B == 1) {
        play_through();
    }
    console::halt_process(0);
}
