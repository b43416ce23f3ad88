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

// Where each address lies, by addr2line (ADDR2LINE from the environment when
// set): the routine whose code it is, with code inlined into it counted as
// its own. A Windows executable's debug information is found through its
// link.
std::vector<code_place> places_of(const std::string& program,
                                  const std::vector<std::string>& addresses);

} // namespace e2e
