// A scripted kernel32 in place of the system's, for os/windows/windows.cpp
// compiled for the host: each call gives the result its script names and is
// recorded; and the pair's routines that the fault dispatch calls, recorded.
#pragma once

#include "os/windows/kernel32.hpp"
#include "platform/platform.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace scripted {

struct kernel32_io {
    BOOL ok = 1;          // what ReadFile, WriteFile or GetConsoleMode return
    DWORD count = 0;      // the bytes they report
    DWORD last_error = 0; // what GetLastError then gives
};

struct kernel32 {
    kernel32_io read, write, console;
    std::string input; // what ReadFile copies into the buffer, up to `count`
    UINT output_code_page = 866;
    std::vector<DWORD> std_handles;
    std::vector<HANDLE> read_handles, write_handles, console_handles;
    std::vector<DWORD> sizes; // ReadFile's and WriteFile's sizes, in turn
    LPTOP_LEVEL_EXCEPTION_FILTER installed = nullptr;
    int filters_set = 0;
    // The pair's part of the dispatch: what it was asked to do.
    platform::frame_cursor at_fault{0x1000, 0x2000, 0x3000, 0};
    std::vector<platform::frame_cursor> positions_set;
    std::vector<void (*)()> resumed_as_called;
    bool prefetch = false; // what the processor's is_prefetch answers
    std::vector<const std::uint8_t*> prefetch_asked;
    std::vector<std::uintptr_t> entry_stacks; // entry_position's stacks
};

kernel32& current32();
void reset32();

} // namespace scripted
