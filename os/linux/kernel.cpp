// The system calls of os/linux/kernel.hpp, each made right here with the
// processor's system call (cpu/<processor>/linux_calls.hpp, on the include
// path of a Linux build): small enough that the link-time optimiser puts
// each one inline where it is called.
#include "os/linux/kernel.hpp"

#include "linux_calls.hpp"
#include "os/linux/pair.hpp"

#include <cstddef>
#include <limits>
#include <type_traits>

namespace platform::kernel {

namespace {

// The kernel's signal set as it lays it out in a sigaction: in its own
// words, signal n at bit n - 1 of the whole (two words, each aligned as a
// word, on a 32-bit processor, where a 64-bit integer may be aligned wider).
constexpr unsigned word_bits = std::numeric_limits<unsigned long>::digits;
constexpr std::size_t mask_words = std::numeric_limits<signal_set>::digits / word_bits;
using kernel_mask = unsigned long[mask_words];

// The kernel's own sigaction, with the restorer's place where the processor's
// kernel has one.
struct action_with_restorer {
    std::uintptr_t handler;
    unsigned long flags;
    void (*restorer)();
    kernel_mask mask;
};

struct action_without_restorer {
    std::uintptr_t handler;
    unsigned long flags;
    kernel_mask mask;
};

template <typename action>
void set_mask(action& given, signal_set blocked) {
    for (std::size_t word = 0; word < mask_words; ++word) {
        given.mask[word] = static_cast<unsigned long>(blocked >> (word * word_bits));
    }
}

using kernel_action = std::conditional_t<linux_calls::action_has_restorer, action_with_restorer,
                                         action_without_restorer>;

// The flag that names the action's restorer.
constexpr unsigned long takes_restorer = 0x04000000;

// The restorer, where the action has its place.
template <typename action>
void set_restorer(action& given) {
    if constexpr (linux_calls::action_has_restorer) {
        if (processor::signal_restorer != nullptr) {
            given.flags |= takes_restorer;
            given.restorer = processor::signal_restorer;
        }
    }
}

long word(const void* address) {
    return reinterpret_cast<long>(address);
}

} // namespace

long read(handle source, std::uint8_t* buffer, std::uint32_t size) {
    return linux_calls::call(linux_calls::read, source, word(buffer), static_cast<long>(size));
}

long write(handle target, const std::uint8_t* bytes, std::uint32_t size) {
    return linux_calls::call(linux_calls::write, target, word(bytes), static_cast<long>(size));
}

long wait(int descriptor, short events) {
    struct {
        int descriptor;
        short events;
        short returned;
    } ready{descriptor, events, 0};
    return linux_calls::call(linux_calls::ppoll, word(&ready), 1, 0, 0);
}

long terminal_attributes(int descriptor, void* attributes) {
    return linux_calls::call(linux_calls::ioctl, descriptor,
                             static_cast<long>(linux_calls::get_terminal_attributes),
                             word(attributes));
}

void exit_group(int status) {
    for (;;) {
        linux_calls::call(linux_calls::exit_group, status);
    }
}

long set_signal_action(int signal_number, const signal_action& action) {
    kernel_action given{};
    given.handler = action.handler;
    given.flags = action.flags;
    set_restorer(given);
    set_mask(given, action.blocked);
    return linux_calls::call(linux_calls::rt_sigaction, signal_number, word(&given), 0,
                             sizeof given.mask);
}

long set_signal_stack(void* base, std::uintptr_t size) {
    struct {
        void* base;
        int flags;
        std::uintptr_t size;
    } stack{base, 0, size};
    return linux_calls::call(linux_calls::sigaltstack, word(&stack), 0);
}

long unblock_signals(signal_set signals) {
    constexpr long unblock = 1; // SIG_UNBLOCK
    return linux_calls::call(linux_calls::rt_sigprocmask, unblock, word(&signals), 0,
                             sizeof signals);
}

long process_id() {
    return linux_calls::call(linux_calls::getpid);
}

long thread_id() {
    return linux_calls::call(linux_calls::gettid);
}

long send_signal(long process, long thread, int signal_number) {
    return linux_calls::call(linux_calls::tgkill, process, thread, signal_number);
}

} // namespace platform::kernel
