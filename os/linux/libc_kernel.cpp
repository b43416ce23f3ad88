// The system calls of os/linux/kernel.hpp made through the C library, for a
// Linux build with it: each gives the kernel's result, the negated errno of a
// failure included, as the program's own calls do.
#include "os/linux/kernel.hpp"

#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace platform::kernel {

namespace {

long result(long value) {
    return value < 0 ? -errno : value;
}

} // namespace

long read(handle source, std::uint8_t* buffer, std::uint32_t size) {
    return result(::read(static_cast<int>(source), buffer, size));
}

long write(handle target, const std::uint8_t* bytes, std::uint32_t size) {
    return result(::write(static_cast<int>(target), bytes, size));
}

long wait(int descriptor, short events) {
    pollfd ready{descriptor, events, 0};
    return result(ppoll(&ready, 1, nullptr, nullptr));
}

long terminal_attributes(int descriptor, void*) {
    termios attributes{};
    return result(tcgetattr(descriptor, &attributes));
}

void exit_group(int status) {
    _exit(status);
}

long set_signal_action(int signal_number, const signal_action& action) {
    struct sigaction given {};
    given.sa_handler = reinterpret_cast<void (*)(int)>(action.handler);
    given.sa_flags = action.fault_handler ? SA_SIGINFO | SA_ONSTACK : 0;
    sigemptyset(&given.sa_mask);
    for (int blocked = 1; blocked <= 64; ++blocked) {
        if ((action.blocked & signal_bit(blocked)) != 0) {
            sigaddset(&given.sa_mask, blocked);
        }
    }
    return result(sigaction(signal_number, &given, nullptr));
}

long set_signal_stack(void* base, std::uintptr_t size) {
    stack_t stack{};
    stack.ss_sp = base;
    stack.ss_size = size;
    return result(sigaltstack(&stack, nullptr));
}

namespace {

long change_mask(int how, signal_set signals) {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number = 1; signal_number <= 64; ++signal_number) {
        if ((signals & signal_bit(signal_number)) != 0) {
            sigaddset(&set, signal_number);
        }
    }
    return result(sigprocmask(how, &set, nullptr));
}

} // namespace

long block_signals(signal_set signals) {
    return change_mask(SIG_BLOCK, signals);
}

long unblock_signals(signal_set signals) {
    return change_mask(SIG_UNBLOCK, signals);
}

long process_id() {
    return getpid();
}

long thread_id() {
    return gettid();
}

long send_signal(long process, long thread, int signal_number) {
    return result(tgkill(static_cast<pid_t>(process), static_cast<pid_t>(thread), signal_number));
}

} // namespace platform::kernel
