// Whether the player's terminal takes UTF-8: both standard input and output
// a terminal, under a locale whose character set is UTF-8.
#include "utf8_console/console.hpp"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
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

} // namespace utf8_console
