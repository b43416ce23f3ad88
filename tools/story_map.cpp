// Prints the story table as a Graphviz graph: one node per step, labelled by
// its name and first line, one edge per way on, labelled by the answer number
// or "any line" for a pause; endings drawn with a double border. It reads the
// very table the game plays, so the map cannot drift from the game.
#include "game/cp866.hpp"
#include "game/story.hpp"

#include <cstdint>
#include <cstdio>

namespace {

// Writes a code page 866 text as UTF-8, escaped for a quoted Graphviz label.
void put_label_text(const console::message_text& text) {
    for (std::uint8_t i = 0; i < text.length; ++i) {
        const std::uint8_t byte = text.bytes[i];
        const char32_t character = byte < 0x80 ? byte : game::cp866_detail::upper_half[byte - 0x80];
        if (character == '"' || character == '\\') {
            std::putchar('\\');
        }
        if (character < 0x80) {
            std::putchar(static_cast<int>(character));
        } else if (character < 0x800) {
            std::putchar(static_cast<int>(0xC0 | character >> 6));
            std::putchar(static_cast<int>(0x80 | (character & 0x3F)));
        } else {
            std::putchar(static_cast<int>(0xE0 | character >> 12));
            std::putchar(static_cast<int>(0x80 | (character >> 6 & 0x3F)));
            std::putchar(static_cast<int>(0x80 | (character & 0x3F)));
        }
    }
}

} // namespace

int main() {
    std::puts("digraph story {");
    std::puts("  rankdir=LR;");
    std::puts("  node [shape=box, style=rounded, fontname=\"DejaVu Sans\", fontsize=10];");
    std::puts("  edge [fontname=\"DejaVu Sans\", fontsize=9];");
    for (const game::step& step : game::steps) {
        const bool ending =
            step.close == game::closing::pause && step.next[0] == game::step_name::none;
        std::printf("  %s [label=\"%s\\n", step.name, step.name);
        put_label_text(step.lines[0]);
        std::printf("\"%s];\n", ending ? ", peripheries=2" : "");
    }
    for (const game::step& step : game::steps) {
        for (int answer = 0; answer < 3; ++answer) {
            const game::step_name next = step.next[answer];
            if (next == game::step_name::none) {
                continue;
            }
            std::printf("  %s -> %s [label=\"", step.name, game::step_of(next).name);
            if (step.close == game::closing::numbered_prompt) {
                std::printf("%d\"];\n", answer + 1);
            } else {
                std::printf("any line\"];\n");
            }
        }
    }
    std::puts("}");
    return 0;
}
