#include "places.hpp"

#include "built.hpp"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <regex>

namespace e2e {

namespace {

std::string header_of(const std::string& program, std::size_t at, std::size_t count) {
    std::ifstream file(program, std::ios::binary);
    std::string bytes(count, '\0');
    file.seekg(static_cast<std::streamoff>(at));
    file.read(bytes.data(), static_cast<std::streamsize>(count));
    return file ? bytes : std::string();
}

std::uint32_t little_endian(const std::string& bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

// addr2line's own demangling takes one underscore off every name of a
// target whose C symbols begin with one (32-bit Windows), even from the
// debug information, which has none: demangle here, with the underscore put
// back where it is missing.
std::string demangled(const std::string& name) {
    const std::string mangled = name.rfind('Z', 0) == 0 ? "_" + name : name;
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status != 0 || plain == nullptr) {
        return name;
    }
    std::string result(plain);
    std::free(plain);
    return result;
}

} // namespace

std::size_t address_digits(const std::string& program) {
    // A WebAssembly program is the runner of the module beside it.
    const std::string runner = ".mjs";
    if (program.size() > runner.size() &&
        program.compare(program.size() - runner.size(), runner.size(), runner) == 0) {
        const std::string module = program.substr(0, program.size() - runner.size()) + ".wasm";
        return header_of(module, 0, 4) == std::string("\0asm", 4) ? 8 : 0; // 32-bit addresses
    }
    const std::string start = header_of(program, 0, 64);
    if (start.size() == 64 && start.compare(0, 4,
                                            "\x7F"
                                            "ELF") == 0) {
        return start[4] == 1 ? 8 : 16; // the ELF class: 1 for 32 bits, 2 for 64
    }
    if (start.size() == 64 && start.compare(0, 2, "MZ") == 0) {
        // The optional header's magic, after the PE signature and the file
        // header: 0x10B for a 32-bit image (PE32), 0x20B for PE32+.
        const std::uint32_t pe = little_endian(start.substr(60, 4));
        return little_endian(header_of(program, pe + 24, 2)) == 0x10B ? 8 : 16;
    }
    return 0;
}

elf_header elf_header_of(const std::string& program) {
    const std::string start = header_of(program, 0, 20);
    if (start.size() != 20 || start.compare(0, 4,
                                            "\x7F"
                                            "ELF") != 0) {
        return {};
    }
    // EI_DATA: 1 for little-endian, 2 for big-endian; EI_CLASS: 1 for 32
    // bits, 2 for 64. e_machine is in the header's own byte order.
    elf_header header;
    header.big_endian = start[5] == 2;
    header.word_size = start[4] == 1 ? 4 : 8;
    const auto first = static_cast<unsigned char>(start[18]);
    const auto second = static_cast<unsigned char>(start[19]);
    header.machine = header.big_endian ? first << 8 | second : second << 8 | first;
    return header;
}

std::vector<code_place> places_of(const std::string& program,
                                  const std::vector<std::string>& addresses,
                                  const std::string& tool) {
    const char* chosen = std::getenv("ADDR2LINE");
    std::string command = !tool.empty()                          ? tool
                          : chosen != nullptr && *chosen != '\0' ? chosen
                                                                 : e2e::built::addr2line;
    // -a marks where each address begins, -i lists the routines inlined
    // there, innermost first: the last one is the routine the code is in.
    command += " -a -f -i -e '" + program + "'";
    for (const std::string& address : addresses) {
        command += " 0x" + address;
    }
    std::vector<code_place> places;
    FILE* lookup = popen(command.c_str(), "r");
    if (lookup == nullptr) {
        return places;
    }
    char line[4096];
    bool function_line = true;
    while (std::fgets(line, sizeof line, lookup) != nullptr) {
        std::string text(line);
        text.erase(text.find_last_not_of("\r\n") + 1);
        if (text.rfind("0x", 0) == 0) {
            places.push_back({});
            function_line = true;
        } else if (places.empty()) {
            continue;
        } else if (function_line) {
            places.back().function = demangled(text);
            function_line = false;
        } else {
            places.back().source = text;
            function_line = true;
        }
    }
    pclose(lookup);
    return places;
}

bool names_a_line(const std::string& source) {
    static const std::regex line(".*[^?]:[1-9][0-9]*( \\(discriminator [0-9]+\\))?");
    return std::regex_match(source, line);
}

std::string address_without_line(const std::string& program, const std::string& address) {
    std::vector<std::string> tools{""};
    if (elf_header_of(program).machine != 0) {
        tools.emplace_back("llvm-addr2line");
    }
    for (const std::string& tool : tools) {
        const auto places = places_of(program, {address}, tool);
        if (places.size() != 1 || !names_a_line(places[0].source)) {
            return (tool.empty() ? std::string(e2e::built::addr2line) : tool) +
                   " finds no line at " + address + ": " +
                   (places.empty() ? "nothing" : places[0].source);
        }
    }
    return "";
}

} // namespace e2e
