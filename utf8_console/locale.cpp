// Whether the player's terminal takes UTF-8: both standard input and output
// a terminal, under a locale whose name says its character set is UTF-8; and
// the terminal that says UTF-8 under a locale that does not.
#include "utf8_console/console.hpp"
#include "utf8_console/state.hpp"

#include <initializer_list>

namespace utf8_console {

namespace {

// The value of the environment's `variable`, or null.
const char* environment_value(const char* variable) {
    for (char** entry = state.environment; entry != nullptr && *entry != nullptr; ++entry) {
        const char* at = *entry;
        const char* name = variable;
        for (; *name != '\0' && *at == *name; ++at, ++name) {
        }
        if (*name == '\0' && *at == '=') {
            return at + 1;
        }
    }
    return nullptr;
}

// A locale that names UTF-8 as its character set (language_TERRITORY.UTF-8
// or .utf8, in any case, before any @modifier; C.UTF-8 as well).
bool names_utf8(const char* name) {
    const char* dot = name;
    while (*dot != '\0' && *dot != '.') {
        ++dot;
    }
    if (*dot == '\0') {
        return false;
    }
    const char* expected = "utf8";
    for (const char* at = dot + 1; *at != '\0' && *at != '@'; ++at) {
        if (*at == '-') {
            continue;
        }
        const char letter = *at >= 'A' && *at <= 'Z' ? static_cast<char>(*at - 'A' + 'a') : *at;
        if (*expected != letter) {
            return false;
        }
        ++expected;
    }
    return *expected == '\0';
}

// The locale of characters is the first of the locale variables set and
// not empty, as for every program; its name says its character set.
bool utf8_locale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = environment_value(variable);
        if (name != nullptr && *name != '\0') {
            return names_utf8(name);
        }
    }
    return false;
}

} // namespace

bool utf8_terminal() {
    return is_terminal(0) && is_terminal(1) && utf8_locale();
}

// The terminal itself says UTF-8 (the input flag that its line editing
// takes UTF-8 by), whatever the locale says.
bool terminal_says_utf8() {
    terminal::settings settings{};
    return is_terminal(1) && terminal_settings(0, settings) == 0 &&
           (settings.input & terminal::utf8_input) != 0;
}

// The locale wins: the game runs unconverted, and the player learns in one
// line, in the terminal's UTF-8, how to read the Cyrillic.
void say_the_locale_is_not_utf8() {
    say("tyrymbum: терминал в UTF-8, а локаль нет, и кириллица будет нечитаема: "
        "запустите LC_ALL=C.UTF-8 tyrymbum; the terminal is UTF-8 but the locale is not, "
        "so the Cyrillic will be unreadable: start LC_ALL=C.UTF-8 tyrymbum\n");
}

} // namespace utf8_console
