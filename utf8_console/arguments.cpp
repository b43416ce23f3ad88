// The console's arguments: --help and --version answer, anything else is
// refused, as the game takes none.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"

namespace utf8_console {

namespace {

constexpr char help_text[] =
    "Usage: tyrymbum\n"
    "A small humorous text adventure in Russian. Type the number of an answer and\n"
    "press Enter; after an ending press Enter to start over. The game takes no\n"
    "arguments. See tyrymbum(6).\n"
    "\n"
    "On a UTF-8 terminal the Cyrillic needs a UTF-8 locale: LC_ALL=C.UTF-8 tyrymbum,\n"
    "for instance. Where the terminal says UTF-8 (stty shows iutf8) and the locale\n"
    "does not, tyrymbum says so in one line and runs the game unconverted.\n"
    "\n"
    "  --keep-open  after the game ends, keep the window open until a key is\n"
    "               pressed (the desktop menu's start)\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n";
// TYRYMBUM_VERSION must expand to a string literal, as the compiler joins it to its neighbours.
constexpr char version_text[] = "tyrymbum " TYRYMBUM_VERSION " beta\n";

} // namespace

// An option counts only when it stands alone: "--keep-open --help" makes argc 3, matches no
// comparison and ends with 2.
int answer_arguments(int argc, char** argv) {
    if (argc == 2 && same_text(argv[1], "--help")) {
        // sizeof counts the closing NUL, which must not be written; a failed write ends with 1.
        return write_all(1, help_text, sizeof help_text - 1) ? 0 : 1;
    }
    if (argc == 2 && same_text(argv[1], "--version")) {
        return write_all(1, version_text, sizeof version_text - 1) ? 0 : 1;
    }
    if (argc == 2 && same_text(argv[1], "--keep-open")) {
        // Unlike the two options above, this one only leaves a flag in the shared state and lets
        // the game run.
        state.keep_open = true;
        return -1;
    }
    if (argc == 2) {
        say("tyrymbum: unknown argument '");
        // The argument may hold control characters or broken UTF-8, which say would send to the
        // terminal raw.
        say_visible(argv[1]);
        say("'; the game takes none (try --help)\n");
        return 2;
    }
    if (argc > 2) {
        say("tyrymbum: the game takes no arguments (try --help)\n");
        return 2;
    }
    return -1;
}

} // namespace utf8_console
