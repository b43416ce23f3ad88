/*
 * Matches a whole report piece by piece with anchored regular expressions, each starting where the
 * last match ended. The first mismatch returns at once with its problem named and well_formed
 * still false, while the fields read before it stay filled in.
 */
#include "report.hpp"

#include <regex>

namespace report {

parsed parse(const std::string& bytes, std::size_t digits) {
    parsed result;
    const std::string address = "([0-9A-F]{" + std::to_string(digits) + "})";
    const std::regex first("Runtime error (0|[1-9][0-9]*) at \\$" + address + "\r\n");
    const std::regex address_line("  \\$" + address + "\r\n");
    std::smatch line;
    auto at = bytes.cbegin();
    if (!std::regex_search(at, bytes.cend(), line, first, std::regex_constants::match_continuous)) {
        result.problem = "no first line";
        return result;
    }
    result.number = static_cast<unsigned>(std::stoul(line[1]));
    result.address = line[2];
    at = line[0].second;
    // line[1] is looked at only after a match, since a failed search leaves no groups to compare.
    if (!std::regex_search(at, bytes.cend(), line, address_line,
                           std::regex_constants::match_continuous) ||
        line[1] != result.address) {
        result.problem = "second line is not the address again";
        return result;
    }
    at = line[0].second;
    while (std::regex_search(at, bytes.cend(), line, address_line,
                             std::regex_constants::match_continuous)) {
        result.frames.push_back(line[1]);
        at = line[0].second;
    }
    // A frame line with too few digits ends the loop and is caught here, as more than CR LF is
    // then left.
    if (std::string(at, bytes.cend()) != "\r\n") {
        result.problem = "does not end with one empty line";
        return result;
    }
    result.well_formed = true;
    return result;
}

} // namespace report
