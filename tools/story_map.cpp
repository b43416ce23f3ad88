// Prints the story table as a Graphviz graph: one node per step, labelled by
// its name and its first line, wrapped; one edge per way on, labelled by the
// answer's number and first words, or "any line" for a pause; endings drawn
// with a double border. It reads the very table the game plays, so the map
// cannot drift from the game.
#include "console/code_page.hpp"
#include "game/story.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A code page 866 text as UTF-8, escaped for a quoted Graphviz label.
std::string label_text(const std::uint8_t* bytes, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        const auto& character = console::code_page::utf8_of[bytes[i]];
        if (bytes[i] == '"' || bytes[i] == '\\') {
            text += '\\';
        }
        text.append(reinterpret_cast<const char*>(character.units), character.length);
    }
    return text;
}

// The text broken at blanks into lines of at most `width` bytes, except for
// a word longer than that, joined by Graphviz line breaks.
std::string wrapped(const console::message_text& line, std::size_t width) {
    std::string result;
    std::size_t start = 0;
    while (start < line.length) {
        std::size_t end = line.length;
        if (end - start > width) {
            end = start + width;
            while (end > start && line.bytes[end] != ' ') {
                --end;
            }
            if (end == start) {
                end = start + width;
            }
        }
        if (!result.empty()) {
            result += "\\n";
        }
        result += label_text(line.bytes + start, end - start);
        start = end;
        while (start < line.length && line.bytes[start] == ' ') {
            ++start;
        }
    }
    return result;
}

// The first words of answer `number` of a numbered prompt, from its line
// "N. text": as many whole words as fit in `width` bytes, then an ellipsis.
std::string answer_words(const game::step& step, int number, std::size_t width) {
    for (std::uint8_t i = 0; i < step.line_count; ++i) {
        const console::message_text line = game::line_of(step, i);
        if (line.length > 3 && line.bytes[0] == '0' + number && line.bytes[1] == '.') {
            std::size_t end = line.length;
            const bool cut = end - 3 > width;
            if (cut) {
                end = 3 + width;
                while (end > 3 && line.bytes[end] != ' ') {
                    --end;
                }
            }
            std::string words = std::to_string(number) + ". " + label_text(line.bytes + 3, end - 3);
            while (!words.empty() && words.back() == ' ') {
                words.pop_back();
            }
            return cut ? words + "…" : words;
        }
    }
    return std::to_string(number);
}

} // namespace

int main() {
    std::puts("digraph story {");
    std::puts("  node [shape=box, style=rounded, fontname=\"DejaVu Sans\", fontsize=14];");
    std::puts("  edge [fontname=\"DejaVu Sans\", fontsize=11];");
    for (const game::step& step : game::steps) {
        const bool ending =
            step.close == game::closing::pause && step.next[0] == game::step_name::none;
        const char* name = game::name_of(step);
        std::printf("  %s [label=\"%s\\n%s\"%s];\n", name, name,
                    wrapped(game::line_of(step, 0), 20).c_str(), ending ? ", peripheries=2" : "");
    }
    for (const game::step& step : game::steps) {
        for (int answer = 0; answer < 3; ++answer) {
            const game::step_name next = step.next[answer];
            if (next == game::step_name::none) {
                continue;
            }
            const std::string label = step.close == game::closing::numbered_prompt
                                          ? answer_words(step, answer + 1, 22)
                                          : "any line";
            std::printf("  %s -> %s [label=\"%s\"];\n", game::name_of(step),
                        game::name_of(game::step_of(next)), label.c_str());
        }
    }
    std::puts("}");
    return 0;
}
