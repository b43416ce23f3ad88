// The kernel's signal types and constants as the processor's Linux pair
// has them (linux_signals.hpp: the processor's own, else os/linux/generic/'s),
// held at compile time, by size and offset, against the kernel's own headers
// for the same processor (linux-libc-dev): a wrong layout or value fails the
// build of that processor's tree, before any test runs it.
#include "linux_signals.hpp"

#include <asm/signal.h>
#include <cstddef>
#include <utility>

// The kernel's headers of a few processors (32-bit x86 and ARM) describe only
// the sigaction of the old call, with the signals blocked before the flags
// and a set of 32 signals; their kernels take rt_sigaction's in the generic
// layout, that of the generic header, read here on its own where the
// processor's header did not read it.
// (The processor's header may name the handler's field through a union.)
#pragma push_macro("sa_handler")
#undef sa_handler
#if !defined(__ASM_GENERIC_SIGNAL_H)
namespace generic {
#include <asm-generic/signal.h>
} // namespace generic
using generic_action = struct generic::sigaction;
#else
using generic_action = struct sigaction;
#endif
constexpr std::size_t generic_handler_offset = offsetof(generic_action, sa_handler);
#pragma pop_macro("sa_handler")

namespace {

namespace ours = platform::linux_signals;

using kernel_action = struct sigaction;

constexpr bool headers_describe_old_call =
    offsetof(kernel_action, sa_mask) < offsetof(kernel_action, sa_flags);

template <typename action>
constexpr bool has_restorer = requires(action given) {
    given.restorer;
};
template <typename action>
constexpr bool kernel_has_restorer = requires(action given) {
    given.sa_restorer;
};

constexpr bool own_has_restorer = has_restorer<ours::action>;

// Our sigaction against one of the kernel's headers: each field at its
// offset, of its size (the handler's offset given, as the header names its
// field).
template <typename kernel, typename own>
constexpr bool same_action(std::size_t handler_offset) {
    bool same = sizeof(kernel) == sizeof(own) && handler_offset == offsetof(own, handler) &&
                offsetof(kernel, sa_flags) == offsetof(own, flags) &&
                sizeof(std::declval<kernel&>().sa_flags) == sizeof(own::flags) &&
                offsetof(kernel, sa_mask) == offsetof(own, mask) &&
                sizeof(std::declval<kernel&>().sa_mask) == sizeof(own::mask);
    same = same && kernel_has_restorer<kernel> == has_restorer<own>;
    if constexpr (kernel_has_restorer<kernel> && has_restorer<own>) {
        same = same && offsetof(kernel, sa_restorer) == offsetof(own, restorer);
    }
    return same;
}

} // namespace

static_assert(headers_describe_old_call ||
                  same_action<kernel_action, ours::action>(offsetof(kernel_action, sa_handler)),
              "the sigaction is not the kernel's");
static_assert(!headers_describe_old_call ||
                  same_action<generic_action, ours::action>(generic_handler_offset),
              "the sigaction is not the kernel's generic one");

// The restorer's place and its flag, where the kernel has one.
#if defined(SA_RESTORER)
static_assert(own_has_restorer, "the kernel's sigaction has a restorer's place");
static_assert(ours::restorer_flag == SA_RESTORER);
#else
static_assert(!own_has_restorer, "the kernel's sigaction has no restorer's place");
#endif

static_assert(ours::information_flag == SA_SIGINFO);
static_assert(ours::on_signal_stack_flag == SA_ONSTACK);
static_assert(ours::block == SIG_BLOCK);
static_assert(ours::unblock == SIG_UNBLOCK);
static_assert(ours::set_mask == SIG_SETMASK);

// sigaltstack's stack_t.
static_assert(sizeof(ours::signal_stack) == sizeof(stack_t));
static_assert(offsetof(ours::signal_stack, base) == offsetof(stack_t, ss_sp));
static_assert(offsetof(ours::signal_stack, flags) == offsetof(stack_t, ss_flags));
static_assert(sizeof(ours::signal_stack::flags) == sizeof(stack_t::ss_flags));
static_assert(offsetof(ours::signal_stack, size) == offsetof(stack_t, ss_size));
static_assert(sizeof(ours::signal_stack::size) == sizeof(stack_t::ss_size));
