// What the addresses of a report name in the executable that wrote it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace e2e {

// Twice the byte size of the executable's code addresses, read from its
// header (ELF or PE): the width of every address in its reports.
std::size_t address_digits(const std::string& program);

// What the ELF header of a Linux executable says of its processor; machine
// 0 for any other program.
struct elf_header {
    unsigned machine = 0; // e_machine
    bool big_endian = false;
    std::size_t word_size = 0; // bytes
};
elf_header elf_header_of(const std::string& program);

struct code_place {
    std::string function; // demangled
    std::string source;   // file:line
};

// Where each address lies, by addr2line (`tool` when given, else ADDR2LINE
// from the environment when set, else the build's): the routine whose code
// it is, with code inlined into it counted as its own. A Windows
// executable's debug information is found through its link.
std::vector<code_place> places_of(const std::string& program,
                                  const std::vector<std::string>& addresses,
                                  const std::string& tool = "");

// True when `source` names a line of a file ("main.cpp:54", maybe with
// " (discriminator 2)"), not "??:0" or "main.cpp:?".
bool names_a_line(const std::string& source);

// True in a tree built with the address sanitizer, whose programs the tests
// of that tree run: its checks, inserted right after a call, are on no line.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized_build = true;
#elif defined(__has_feature)
constexpr bool sanitized_build = __has_feature(address_sanitizer);
#else
constexpr bool sanitized_build = false;
#endif

// That the report's first address lies on a source line, by the build's
// addr2line and, for an ELF program, by llvm-addr2line too: what fails, or
// "" when both find one.
std::string address_without_line(const std::string& program, const std::string& address);

} // namespace e2e
