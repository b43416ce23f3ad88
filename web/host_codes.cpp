// Prints the JavaScript module of the codes that the web host shares with
// the C++ code, so that none is written twice: the Windows error of each
// errno name (node names a failed call's cause by it), the kinds of trap,
// the trace limit, and what each exit status means in words, for the page.
// With the argument `errno`, prints the error of each errno number instead,
// one "NUMBER CODE" a line, for the test of the module.
//   host_codes OUT.mjs | host_codes errno
#include "console/status_meanings.hpp"
#include "os/posix/posix_codes.hpp"
#include "os/wasm/wasm_host.hpp"

#include <cstdio>
#include <cstring>

namespace {

// Above every errno number the system has.
constexpr int errno_numbers = 4096;

// 0 is no errno, so no row names it: its code is the one of every cause
// that no row names.
std::uint32_t other_error() {
    return platform::windows_error_of(0);
}

void print_module(std::FILE* out) {
    std::fputs("// Generated at build time by host_codes from the C++ definitions.\n\n", out);
    std::fputs("// The Windows error of each errno name that has one of its own.\n", out);
    std::fputs("export const windowsErrors = {\n", out);
    for (int number = 1; number < errno_numbers; ++number) {
        const char* name = strerrorname_np(number);
        const std::uint32_t code = platform::windows_error_of(number);
        if (name != nullptr && code != other_error()) {
            std::fprintf(out, "    %s: %u,\n", name, static_cast<unsigned>(code));
        }
    }
    std::fputs("};\n// The Windows error of every other cause.\n", out);
    std::fprintf(out, "export const otherError = %u;\n\n", static_cast<unsigned>(other_error()));
    std::fputs("// How the module names a trap (the kinds of its `fault` export).\n", out);
    std::fputs("export const trap = {\n", out);
    for (std::uint32_t kind = 0; kind < wasm_host::trap_kinds; ++kind) {
        std::fprintf(out, "    %s: %u,\n", wasm_host::trap_names[kind],
                     static_cast<unsigned>(kind));
    }
    std::fputs("};\n\n// Frames of a trace that the module keeps.\n", out);
    std::fprintf(out, "export const traceLimit = %u;\n",
                 static_cast<unsigned>(wasm_host::trace_limit));
    std::fputs("\n// What exit statuses mean: [first, last, words], the first row that\n"
               "// holds a status its meaning.\n",
               out);
    std::fputs("export const statusMeanings = [\n", out);
    for (const console::status_meaning& row : console::status_meanings) {
        std::fprintf(out, "    [%u, %u, '%s'],\n", static_cast<unsigned>(row.first),
                     static_cast<unsigned>(row.last), row.words);
    }
    std::fputs("];\n// The status of a run that Ctrl+C ended.\n", out);
    std::fprintf(out, "export const interruptedStatus = %u;\n",
                 static_cast<unsigned>(console::interrupted_status));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: host_codes OUT.mjs | host_codes errno\n", stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "errno") == 0) {
        for (int number = 1; number < errno_numbers; ++number) {
            std::printf("%d %u\n", number,
                        static_cast<unsigned>(platform::windows_error_of(number)));
        }
        return 0;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    print_module(out);
    const bool written = std::ferror(out) == 0;
    return std::fclose(out) == 0 && written ? 0 : 1;
}
