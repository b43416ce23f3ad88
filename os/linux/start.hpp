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

// What the process cannot report because a set-up call failed, gathered into
// one line on standard error, written before the game starts:
// "Faults will not be reported: SIGFPE, SIGSEGV (rt_sigaction failed: errno
// 22); stack overflow (sigaltstack failed: errno 12)", ending in CR LF like
// the reports. Nothing is written when every call succeeded.
class unreported_line {
  public:
    // cppcheck-suppress uninitMemberVar ; the bytes are written before they are read
    explicit unreported_line(const char* subject) : subject_(subject) {}

    // `what` goes unreported because `call` gave `result` (the negated
    // errno); a result that is not negative adds nothing. (Inline, so that a
    // start-up whose calls all succeed spends next to nothing here.)
    void add(const char* what, const char* call, long result) {
        if (result < 0) [[unlikely]] {
            add_failure(what, call, result);
        }
    }

    void write() {
        if (size_ != 0) [[unlikely]] {
            write_line();
        }
    }

  private:
    void add_failure(const char* what, const char* call, long result);
    void write_line();
    void append(const char* text);
    void close_group();

    const char* subject_;
    char bytes_[400];
    std::uint32_t size_ = 0;
    const char* call_ = nullptr;
    long result_ = 0;
};

// AT_PAGESZ, the auxiliary vector's entry of the page size.
constexpr std::uintptr_t page_size_entry = 6;

} // namespace platform
