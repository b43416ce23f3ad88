// The Linux process after its entry: what the kernel put on the start-up
// stack is read once, the two signals that would end the process on a failed
// write are ignored, and the game starts.
#include "os/linux/start.hpp"

#include "os/linux/kernel.hpp"
#include "platform/platform.hpp"
#include "platform/processor.hpp"

#include <initializer_list>
#include <signal.h>

namespace platform {

std::uintptr_t linux_page_size;

namespace {

std::uintptr_t stack_top;

} // namespace

std::uintptr_t thread_stack_top() {
    return stack_top;
}

// A write to a pipe whose reader has gone, or past the file-size limit, must
// fail like any other write (run-time error 101) instead of killing the
// process.
void start_process(std::uintptr_t top, std::uintptr_t page_size) {
    stack_top = top;
    linux_page_size = page_size;
    for (int signal_number : {SIGPIPE, SIGXFSZ}) {
        kernel::set_signal_action(signal_number, {kernel::ignore_signal, false, 0});
    }
    start_main();
}

} // namespace platform

// The trampoline names game_main only in its assembly, which the link-time
// optimiser does not read: this reference keeps the routine in the program.
[[gnu::used]] static void (*const keep_game_main)() = game_main;
