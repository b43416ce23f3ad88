// The input layer over random read sizes: the same bytes must give the same
// answers and pause lines, and end the same way, however the OS delivers them.
#include "console/game_io.hpp"
#include "console/input.hpp"
#include "console/run_error.hpp"
#include "support/fake_platform.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Which operation comes next: bit i of `plan` is 1 for read_choice.
std::uint32_t plan;
std::vector<int> seen;

void play_operations() {
    for (int i = 0; i < 32; ++i) {
        if (plan >> i & 1) {
            seen.push_back(console::read_choice());
        } else {
            console::skip_line();
            seen.push_back(-1);
        }
        seen.push_back(console::input_exhausted);
    }
}

std::vector<int> run(const std::string& input, const std::vector<std::size_t>& chunks) {
    fake::reset();
    std::size_t at = 0;
    for (std::size_t i = 0; at < input.size(); ++i) {
        const std::size_t length = chunks.empty() ? 256 : chunks[i % chunks.size()];
        fake::current().reads.push_back({input.substr(at, length)});
        at += length;
    }
    seen.clear();
    console::init_runtime();
    seen.push_back(fake::run(play_operations));
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Four bytes of plan, eight of read sizes (1 to 256), then the input.
    if (size < 12) {
        return 0;
    }
    plan = static_cast<std::uint32_t>(data[0] | data[1] << 8 | data[2] << 16) |
           static_cast<std::uint32_t>(data[3]) << 24;
    std::vector<std::size_t> chunks;
    for (std::size_t i = 4; i < 12; ++i) {
        chunks.push_back(std::size_t{data[i]} + 1);
    }
    const std::string input(reinterpret_cast<const char*>(data) + 12, size - 12);
    if (run(input, {}) != run(input, chunks) || run(input, {}) != run(input, {1})) {
        std::abort();
    }
    return 0;
}
