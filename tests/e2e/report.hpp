// Reads a run-time error report and looks its addresses up in the executable.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct report {
    bool well_formed = false; // every line in its place, each ended by CR LF
    std::string problem;      // what is wrong when it is not
    unsigned number = 0;
    std::string address;             // the hexadecimal digits of line 1
    std::vector<std::string> frames; // the hexadecimal digits of each frame line
};

report parse_report(const std::string& bytes);

struct code_place {
    std::string function; // demangled
    std::string source;   // file:line
};

// Where each address lies, by addr2line (ADDR2LINE from the environment when
// set). A Windows executable's debug information is found through its link.
std::vector<code_place> places_of(const std::string& program,
                                  const std::vector<std::string>& addresses);

} // namespace e2e
