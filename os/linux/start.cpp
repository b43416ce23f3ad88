// The Linux process after its entry: what the kernel put on the start-up
// stack is read once, the two signals that would end the process on a failed
// write are ignored, and the game starts.
#include "os/linux/start.hpp"

#include "os/linux/kernel.hpp"
#include "platform/platform.hpp"
#include "platform/processor.hpp"

#include <cstddef>

#include <signal.h>

namespace platform {

std::uintptr_t linux_page_size;

namespace {

std::uintptr_t stack_top;

// The environment held TYRYMBUM_TERMINAL=UTF-8, the entry the UTF-8 console
// gives a game that it starts on the player's terminal.
bool utf8_terminal_named;

// Above the stack pointer at entry (`top`, argc's place, as the C library's
// start keeps it too): argc, the arguments and a null, then the environment
// and a null.
bool names_utf8_terminal(std::uintptr_t top) {
    const auto& marker = utf8_terminal_entry;
    const auto* initial = reinterpret_cast<const char* const*>(top);
    const auto argument_count = reinterpret_cast<std::uintptr_t>(initial[0]);
    for (const char* const* environment = initial + 1 + argument_count + 1; *environment != nullptr;
         ++environment) {
        const char* entry = *environment;
        // (Most entries part at their first letter.)
        if (entry[0] != marker[0]) {
            continue;
        }
        std::size_t at = 1;
        while (at < sizeof marker && entry[at] == marker[at]) {
            ++at;
        }
        if (at == sizeof marker) {
            return true;
        }
    }
    return false;
}

} // namespace

std::uintptr_t thread_stack_top() {
    return stack_top;
}

bool utf8_terminal(handle target) {
    return utf8_terminal_named && get_console_mode(target);
}

void unreported_line::append(const char* text) {
    for (; *text != '\0' && size_ < sizeof bytes_; ++text) {
        bytes_[size_++] = *text;
    }
}

// The call and its errno after the names that it leaves unreported.
void unreported_line::close_group() {
    if (call_ == nullptr) {
        return;
    }
    append(" (");
    append(call_);
    append(" failed: errno ");
    char digits[20];
    std::uint32_t count = 0;
    for (unsigned long value = static_cast<unsigned long>(-result_); count == 0 || value != 0;
         value /= 10) {
        digits[count++] = static_cast<char>('0' + value % 10);
    }
    while (count > 0 && size_ < sizeof bytes_) {
        bytes_[size_++] = digits[--count];
    }
    append(")");
    call_ = nullptr;
}

// (The subject only once something is to be said.)
void unreported_line::add_failure(const char* what, const char* call, long result) {
    const bool first = size_ == 0;
    const bool same_group = call_ == call && result_ == result;
    if (first) {
        append(subject_);
        append(" will not be reported: ");
    } else {
        if (!same_group) {
            close_group();
        }
        append(same_group ? ", " : "; ");
    }
    append(what);
    call_ = call;
    result_ = result;
}

// Written as a whole, or not at all where standard error takes nothing: there
// is nowhere else to say it.
void unreported_line::write_line() {
    close_group();
    append("\r\n");
    std::uint32_t written = 0;
    write_file(get_std_handle(std_error_handle), reinterpret_cast<const std::uint8_t*>(bytes_),
               size_, written);
}

// A write to a pipe whose reader has gone, or past the file-size limit, must
// fail like any other write (run-time error 101) instead of killing the
// process.
void start_process(std::uintptr_t top, std::uintptr_t page_size) {
    stack_top = top;
    linux_page_size = page_size;
    utf8_terminal_named = names_utf8_terminal(top);
    unreported_line unreported("Failed writes");
    unreported.add("SIGPIPE", "rt_sigaction",
                   kernel::set_signal_action(SIGPIPE, {kernel::ignore_signal, false, 0}));
    unreported.add("SIGXFSZ", "rt_sigaction",
                   kernel::set_signal_action(SIGXFSZ, {kernel::ignore_signal, false, 0}));
    unreported.write();
    start_main();
}

} // namespace platform

// The trampoline names game_main only in its assembly, which the link-time
// optimiser does not read: this reference keeps the routine in the program.
[[gnu::used]] static void (*const keep_game_main)() = game_main;
