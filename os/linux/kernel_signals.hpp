// The kernel's types and constants of signal handling as most processors'
// Linux lays them out (its generic definitions), each under the name that
// os/linux/kernel.cpp uses: the pieces of which a processor's
// linux_signals.hpp is made. os/linux/generic/linux_signals.hpp takes them
// all; a processor whose kernel differs has a linux_signals.hpp of its own in
// its folder, found first on the include path, which takes these and
// declares in its place what differs (a name declared in
// platform::linux_signals hides the one of the same name taken from here).
// tests/faults/linux_signal_layouts.cpp holds every one against the kernel's
// headers of the processor. For instance a kernel whose sigaction has the
// flags first, 128 signals, no restorer's place and SIG_UNBLOCK 2:
//
//   #include "os/linux/kernel_signals.hpp"
//   namespace platform::linux_signals {
//   using namespace kernel_signals;
//   struct signal_set { unsigned long words[128 / set_word_bits]; };
//   struct action { unsigned flags; std::uintptr_t handler; signal_set mask; };
//   constexpr long unblock = 2;
//   }
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

namespace platform::kernel_signals {

// The kernel's signal set (sigset_t): `signal_count` bits, signal n at bit
// n - 1 of the whole, in words of a long.
constexpr unsigned signal_count = 64; // _NSIG
constexpr unsigned set_word_bits = sizeof(unsigned long) * CHAR_BIT;

struct signal_set {
    unsigned long words[signal_count / set_word_bits];
};

// The kernel's sigaction for rt_sigaction: the handler, the flags, the
// restorer (the routine the handler returns to, where the kernel takes one)
// and the signals blocked while the handler runs.
struct action_with_restorer {
    std::uintptr_t handler;
    unsigned long flags;
    void (*restorer)();
    signal_set mask;
};

// The same where the kernel returns from a handler through its own routine.
struct action_without_restorer {
    std::uintptr_t handler;
    unsigned long flags;
    signal_set mask;
};

// The flag that says the action names its restorer (SA_RESTORER).
constexpr unsigned long restorer_flag = 0x04000000;

// The flags the fault handler is installed with: a handler that takes the
// siginfo_t and the ucontext_t (SA_SIGINFO), run on the signal stack
// (SA_ONSTACK).
constexpr unsigned long information_flag = 0x00000004;
constexpr unsigned long on_signal_stack_flag = 0x08000000;

// The kernel's stack_t for sigaltstack.
struct signal_stack {
    void* base;
    int flags;
    std::size_t size;
};

// rt_sigprocmask's `how` that blocks the given signals (SIG_BLOCK), the one
// that unblocks them (SIG_UNBLOCK), and the one that blocks them alone
// (SIG_SETMASK).
constexpr long block = 0;
constexpr long unblock = 1;
constexpr long set_mask = 2;

} // namespace platform::kernel_signals
