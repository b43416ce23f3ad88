// A scripted stand-in for the platform layer: reads come from a script of
// chunks and errors, writes are recorded one call at a time, any write can be
// made to fail or fall short, and the process end returns to the test.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fake {

struct read_result {
    std::string bytes;       // what the call delivers (at most the size asked for)
    std::uint32_t error = 0; // non-zero: the call fails with this Windows code
};

struct write_call {
    platform::handle handle;
    std::string bytes;     // the bytes the OS took
    std::uint32_t asked;   // the number of bytes handed over
    bool filter_installed; // a fault filter was installed at the time
};

struct write_fault {
    std::uint32_t error = 0; // non-zero: the call fails with this code
    std::uint32_t taken = 0; // with error 0: the call succeeds but takes this many bytes
};

struct world {
    std::vector<read_result> reads; // in order; once used up, every read is end of input
    std::size_t next_read = 0;
    int read_calls = 0;
    std::vector<write_call> writes;
    std::map<int, write_fault> write_faults; // by 1-based number of the write call
    // By 1-based number of the read call: that call fails with the code and
    // takes nothing from the script.
    std::map<int, std::uint32_t> read_faults;
    bool console = false; // every handle answers as a console
    // These handles answer as UTF-8 terminals (platform::utf8_terminal).
    std::vector<platform::handle> utf8_terminals;
    std::uint32_t code_page = 866;
    platform::exception_filter filter = nullptr; // as last installed
};

// The world of the current test; reset() gives a fresh one.
world& current();
void reset();

// Scripts `input` as reads of `chunk` bytes each.
void script_input(const std::string& input, std::size_t chunk = 256);

// The bytes written to `handle`, in order, and the number of writes it took.
std::string written_to(platform::handle handle);
std::vector<std::string> writes_to(platform::handle handle);

inline constexpr platform::handle input_handle = 100;
inline constexpr platform::handle output_handle = 101;
inline constexpr platform::handle error_handle = 102;

// Runs `body` until the runtime ends the process; gives the exit status, or
// -1 when `body` returns without ending it.
int run(void (*body)());

} // namespace fake
