// Reads a run-time error report as the runtime writes it on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace report {

struct parsed {
    bool well_formed = false; // every line in its place, each ended by CR LF
    std::string problem;      // what is wrong when it is not
    unsigned number = 0;
    std::string address;             // the hexadecimal digits of line 1
    std::vector<std::string> frames; // the hexadecimal digits of each frame line
};

// `digits`: the width of every address, twice the byte size of the code
// addresses of the program that wrote the report.
parsed parse(const std::string& bytes, std::size_t digits);

} // namespace report
