// A scripted Linux kernel in place of os/linux/kernel.cpp: each read, write
// and wait gives the next result of its script (a count, or a negated
// errno), and every call is recorded, so that the rules of the Linux
// platform files over the calls' results are tested one by one.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace scripted {

struct call {
    long descriptor;
    std::string bytes;  // a write's bytes as handed over (a read's: none)
    std::uint32_t size; // the size asked for
};

struct wait_call {
    int descriptor;
    short events;
};

struct kernel {
    // The result of each call in turn; once a script is used up, a read is
    // the end of input, a write takes every byte, and a wait is ready.
    std::deque<long> read_results;
    std::deque<long> write_results;
    std::deque<long> wait_results;
    std::deque<long> terminal_results;
    std::string input; // what successful reads deliver, from the front
    std::vector<call> reads;
    std::vector<call> writes;
    std::vector<wait_call> waits;
};

// The kernel of the current test, fresh after reset().
kernel& current();
void reset();

} // namespace scripted
