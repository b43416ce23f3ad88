// Whether the player's terminal takes UTF-8: both standard input and output
// a terminal, under a locale whose character set is UTF-8; and the terminal
// that says UTF-8 under a locale that does not.
#include "utf8_console/console.hpp"
#include "utf8_console/system.hpp"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

namespace utf8_console {

namespace {

// A locale that names UTF-8 as its character set: for a locale named but not
// installed, its name's (language_TERRITORY.UTF-8 or .utf8, in any case,
// before any @modifier).
bool names_utf8(const char* name) {
    const char* dot = name == nullptr ? nullptr : std::strchr(name, '.');
    if (dot == nullptr) {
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

// The C library's word for an installed locale; for one that is not, the
// name of the first of the locale variables set and not empty.
bool utf8_locale() {
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name != nullptr && *name != '\0') {
            return names_utf8(name);
        }
    }
    return false;
}

} // namespace

bool utf8_terminal() {
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0 && utf8_locale();
}

// The terminal itself says UTF-8 (the input flag that its line editing
// takes UTF-8 by), whatever the locale says.
bool terminal_says_utf8() {
    termios settings{};
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0 &&
           tcgetattr(STDIN_FILENO, &settings) == 0 && (settings.c_iflag & utf8_input_flag) != 0;
}

// The locale wins: the game runs unconverted, and the player learns in one
// line, in the terminal's UTF-8, how to read the Cyrillic.
void say_the_locale_is_not_utf8() {
    say("tyrymbum: терминал в UTF-8, а локаль нет, и кириллица будет нечитаема: "
        "запустите LC_ALL=C.UTF-8 tyrymbum; the terminal is UTF-8 but the locale is not, "
        "so the Cyrillic will be unreadable: start LC_ALL=C.UTF-8 tyrymbum\n");
}

} // namespace utf8_console
