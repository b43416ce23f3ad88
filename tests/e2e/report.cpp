/*
 * Splits the raw bytes of an error report into number, address and frames, and has addr2line name
 * the function and source line of given addresses. Parsing moves one iterator forward, and each
 * match must start where the last one ended, so stray bytes between lines make the report
 * malformed.
 */
#include "report.hpp"

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace e2e {

report parse_report(const std::string& bytes) {
    report parsed;
    // The width follows this test's own pointers: 8 bytes make exactly 16 digits, 4 make 8.
    const std::string digits = "([0-9A-F]{" + std::to_string(sizeof(void*) * 2) + "})";
    const std::regex first("Runtime error (0|[1-9][0-9]*) at \\$" + digits + "\r\n");
    const std::regex address_line("  \\$" + digits + "\r\n");
    std::smatch line;
    auto at = bytes.cbegin();
    if (!std::regex_search(at, bytes.cend(), line, first, std::regex_constants::match_continuous)) {
        parsed.problem = "no first line";
        return parsed;
    }
    parsed.number = static_cast<unsigned>(std::stoul(line[1]));
    parsed.address = line[2];
    at = line[0].second;
    // The repeated address is checked but not stored, so the frames begin with the third line.
    if (!std::regex_search(at, bytes.cend(), line, address_line,
                           std::regex_constants::match_continuous) ||
        line[1] != parsed.address) {
        parsed.problem = "second line is not the address again";
        return parsed;
    }
    at = line[0].second;
    while (std::regex_search(at, bytes.cend(), line, address_line,
                             std::regex_constants::match_continuous)) {
        parsed.frames.push_back(line[1]);
        at = line[0].second;
    }
    // A malformed frame line merely ends the loop above; it is caught here, since the rest is then
    // more than CR LF.
    if (std::string(at, bytes.cend()) != "\r\n") {
        parsed.problem = "does not end with one empty line";
        return parsed;
    }
    parsed.well_formed = true;
    return parsed;
}

std::vector<code_place> places_of(const std::string& program,
                                  const std::vector<std::string>& addresses) {
    const char* chosen = std::getenv("ADDR2LINE");
    std::string command = chosen != nullptr && *chosen != '\0' ? chosen : TYRYMBUM_BUILT_ADDR2LINE;
    command += " -f -C -e '" + program + "'";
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
        // For a line of nothing but line ends the search gives npos, and npos + 1 wraps to 0,
        // which erases it all.
        text.erase(text.find_last_not_of("\r\n") + 1);
        // With -f each address yields two lines, function then source, so four lines make two
        // places.
        if (function_line) {
            places.push_back({text, ""});
        } else {
            places.back().source = text;
        }
        function_line = !function_line;
    }
    pclose(lookup);
    return places;
}

} // namespace e2e
