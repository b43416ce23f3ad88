// The whole game over the fake platform on any input: no crash and no
// sanitizer report, output bounded by the input, and every run ended by the
// end of input (status 0) or by run-time error 106 or 201 with its report.
#include "platform/platform.hpp"
#include "support/fake_platform.hpp"
#include "support/report.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fake::reset();
    const std::size_t chunk = std::size_t{data[0]} + 1;
    fake::script_input(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), chunk);
    const int status = fake::run(game_main);

    // The banner and the opening scene, then at most one step of 7 lines for
    // every byte the game consumed.
    const std::size_t writes = fake::writes_to(fake::output_handle).size();
    const std::string bytes = fake::written_to(fake::error_handle);
    const bool ended_by_input = status == 0 && bytes.empty();
    const report::parsed report = report::parse(bytes, 2 * sizeof(std::uintptr_t));
    const bool ended_by_answer = (status == 106 || status == 201) && report.well_formed &&
                                 report.number == static_cast<unsigned>(status);
    if (writes > 11 + 7 * size || !(ended_by_input || ended_by_answer)) {
        std::abort();
    }
    for (const std::string& line : fake::writes_to(fake::output_handle)) {
        if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0) {
            std::abort(); // every write is one whole line
        }
    }
    return 0;
}
