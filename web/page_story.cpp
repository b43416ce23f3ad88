// Prints the JavaScript module of what the web page knows of the story and
// of the console's code page, taken from their C++ definitions so that the
// page types none of it again: the endings (each step that leads nowhere,
// by its name and its last line, in the story's order), the lines that go
// on an answer printed over several lines, the upper half of
// code page 866, and the byte that a typed character the code page lacks
// becomes. The page tells an ending by its last line: a last line that some
// other step ends with too stops the build.
//   page_story OUT.mjs
#include "console/code_page.hpp"
#include "game/story.hpp"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A code page 866 line as a JavaScript string literal in UTF-8.
std::string literal(console::message_text line) {
    std::string out = "'";
    for (std::uint8_t i = 0; i < line.length; ++i) {
        const std::uint8_t byte = line.bytes[i];
        if (byte == '\'' || byte == '\\') {
            out += '\\';
        }
        if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
            continue;
        }
        const console::code_page::utf8_character& character = console::code_page::utf8_of[byte];
        out.append(reinterpret_cast<const char*>(character.units), character.length);
    }
    return out + "'";
}

console::message_text last_line(const game::step& s) {
    return game::line_of(s, static_cast<std::uint8_t>(s.line_count - 1));
}

bool same(console::message_text a, console::message_text b) {
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, a.length) == 0;
}

// A line that offers an answer: its number, a full stop and a blank.
bool is_answer(console::message_text line) {
    std::uint8_t digits = 0;
    while (digits < line.length && line.bytes[digits] >= '0' && line.bytes[digits] <= '9') {
        ++digits;
    }
    return digits > 0 && digits + 1 < line.length && line.bytes[digits] == '.' &&
           line.bytes[digits + 1] == ' ';
}

bool is_ending(const game::step& s) {
    return s.close == game::closing::pause && s.next[0] == game::step_name::none;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: page_story OUT.mjs\n", stderr);
        return 2;
    }
    for (const game::step& ending : game::steps) {
        if (!is_ending(ending)) {
            continue;
        }
        for (const game::step& other : game::steps) {
            if (&other != &ending && same(last_line(other), last_line(ending))) {
                std::fprintf(stderr, "page_story: the endings %s and %s end with the same line\n",
                             game::name_of(ending), game::name_of(other));
                return 1;
            }
        }
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("// Generated at build time by page_story from the story and the code page.\n\n",
               out);
    std::fputs("// Each ending of the story: its step's name and its last line.\n", out);
    std::fputs("export const endings = [\n", out);
    for (const game::step& s : game::steps) {
        if (is_ending(s)) {
            std::fprintf(out, "    ['%s', %s],\n", game::name_of(s), literal(last_line(s)).c_str());
        }
    }
    std::fputs("];\n\n// Each line that goes on the answer before it (an answer printed over\n"
               "// several lines): that line and this one.\n",
               out);
    std::fputs("export const answerParts = [\n", out);
    for (const game::step& s : game::steps) {
        bool in_answer = false;
        for (std::uint8_t i = 0; i < s.line_count; ++i) {
            const console::message_text line = game::line_of(s, i);
            if (is_answer(line)) {
                in_answer = true;
            } else if (in_answer) {
                std::fprintf(out, "    [%s, %s],\n",
                             literal(game::line_of(s, static_cast<std::uint8_t>(i - 1))).c_str(),
                             literal(line).c_str());
            }
        }
    }
    std::fputs("];\n\n// Code page 866 from 0x80 to 0xFF; below, ASCII.\n", out);
    std::fputs("export const upperHalf = '", out);
    for (const char16_t character : console::code_page::upper_half) {
        std::fprintf(out, "\\u%04x", static_cast<unsigned>(character));
    }
    std::fputs("';\n\n// The byte of a typed character that code page 866 lacks.\n", out);
    std::fprintf(out, "export const unknownByte = %u;\n",
                 static_cast<unsigned>(console::code_page::unknown_byte));
    const bool written = std::ferror(out) == 0;
    return std::fclose(out) == 0 && written ? 0 : 1;
}
