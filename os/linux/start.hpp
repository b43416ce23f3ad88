// The Linux process's start, after its entry: the program's own (_start, in
// the pair's linux_entry.cpp, then linux_start) or the C library's (main, in
// os/linux/libc_start.cpp).
#pragma once

#include <cstdint>

namespace platform {

// The system's page size, from the auxiliary vector's AT_PAGESZ.
extern std::uintptr_t linux_page_size;

// Keeps what the entry found (the stack pointer at process entry, above
// which no frame of the process lies, and the page size), ignores the two
// signals that would end the process on a failed write, and starts the game.
[[noreturn]] void start_process(std::uintptr_t stack_top, std::uintptr_t page_size);

// AT_PAGESZ, the auxiliary vector's entry of the page size.
constexpr std::uintptr_t page_size_entry = 6;

} // namespace platform
