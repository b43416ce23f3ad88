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

// The function that each address lies in, by addr2line (ADDR2LINE from the
// environment when set), with C++ names demangled.
std::vector<std::string> functions_at(const std::string& program,
                                      const std::vector<std::string>& addresses);

} // namespace e2e
