// The system calls of os/linux/kernel.hpp, each made right here with the
// processor's system call (cpu/<processor>/linux_calls.hpp, on the include
// path of a Linux build) and in the layouts of its kernel
// (linux_signals.hpp: the processor's own where its folder has one, else
// os/linux/generic/'s): small enough that the link-time optimiser puts each
// one inline where it is called.
#include "os/linux/kernel.hpp"

#include "linux_calls.hpp"
#include "linux_signals.hpp"
#include "os/linux/pair.hpp"

#include <limits>

namespace platform::kernel {

namespace {

namespace signals = linux_signals;

// The signals of `blocked` in the kernel's own signal set, word by word.
signals::signal_set kernel_set(signal_set blocked) {
    signals::signal_set set{};
    constexpr unsigned given_bits = std::numeric_limits<signal_set>::digits;
    for (unsigned word = 0; word * signals::set_word_bits < given_bits &&
                            word < sizeof set.words / sizeof set.words[0];
         ++word) {
        set.words[word] = static_cast<unsigned long>(blocked >> (word * signals::set_word_bits));
    }
    return set;
}

// The restorer, where the processor's sigaction has its place.
template <typename action>
void set_restorer(action& given) {
    if constexpr (requires { given.restorer; }) {
        if (processor::signal_restorer != nullptr) {
            given.flags |= signals::restorer_flag;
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
    signals::action given{};
    given.handler = action.handler;
    given.flags =
        action.fault_handler ? signals::information_flag | signals::on_signal_stack_flag : 0;
    set_restorer(given);
    given.mask = kernel_set(action.blocked);
    return linux_calls::call(linux_calls::rt_sigaction, signal_number, word(&given), 0,
                             sizeof given.mask);
}

long set_signal_stack(void* base, std::uintptr_t size) {
    signals::signal_stack stack{};
    stack.base = base;
    stack.size = size;
    return linux_calls::call(linux_calls::sigaltstack, word(&stack), 0);
}

long block_signals(signal_set blocked) {
    const signals::signal_set set = kernel_set(blocked);
    return linux_calls::call(linux_calls::rt_sigprocmask, signals::block, word(&set), 0,
                             sizeof set);
}

long unblock_signals(signal_set unblocked) {
    const signals::signal_set set = kernel_set(unblocked);
    return linux_calls::call(linux_calls::rt_sigprocmask, signals::unblock, word(&set), 0,
                             sizeof set);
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
