// Faults on Linux: the signal handlers that turn a fault signal into the
// runtime's fault record, and the thread's way on after the filter took it
// over. The conventions are Linux's: a signal that a process sent has a code
// that is not positive, and the kernel saves the thread's registers in the
// ucontext_t that the pair file reads (os/linux/pair.hpp).
#include "os/linux/kernel.hpp"
#include "os/linux/pair.hpp"
#include "os/linux/start.hpp"
#include "os/posix/posix_codes.hpp"
#include "platform/platform.hpp"
#include "platform/processor.hpp"

#include <signal.h>

namespace platform {

namespace {

exception_filter installed_filter;

// The handler runs on its own stack, so that a stack overflow still gets its
// report. A converted stack overflow is raised on the lower half of the same
// stack, below the handler's frames: the system knows it as the thread's
// signal stack, and a fault during the report is delivered below it.
alignas(16) std::uint8_t handler_stack[64 * 1024];

struct fault_signal {
    int number;
    const char* name;
};

constexpr fault_signal fault_signals[] = {{SIGFPE, "SIGFPE"},   {SIGSEGV, "SIGSEGV"},
                                          {SIGBUS, "SIGBUS"},   {SIGILL, "SIGILL"},
                                          {SIGTRAP, "SIGTRAP"}, {SIGSYS, "SIGSYS"}};

// Below the faulting routine's stack pointer lie bytes that it may still use
// (a red zone: 128 bytes in the widest convention): the raise begins below
// them.
constexpr std::uintptr_t below_fault = 256;

// From the processor's description (processor_trap_address_from_signal).
constexpr bool trap_address_from_signal = TYRYMBUM_TRAP_ADDRESS_FROM_SIGNAL != 0;

// The default action for the signal, at once: the handler is gone and the
// signal is sent again, to be delivered when the handler returns. Where the
// kernel refuses either, the signal would come back here for ever, or be
// lost: the process ends as the shell says a signal's end, with status 128
// and the signal's number.
void leave_to_default(int signal_number) {
    if (kernel::set_signal_action(signal_number, {kernel::default_action, false, 0}) < 0 ||
        kernel::send_signal(kernel::process_id(), kernel::thread_id(), signal_number) < 0) {
        kernel::exit_group(128 + signal_number);
    }
}

// Runs on handler_stack with every fault signal blocked. A fault taken over is
// not raised here: the thread leaves the handler, with its signal mask as it
// was at the fault, and goes on in the filter's routine. So a fault while the
// report is written comes back here like the first.
void on_fault(int signal_number, siginfo_t* info, void* context) {
    // A signal that a process sent (kill, sigqueue, raise) is no fault of
    // this one: its code is not positive, and it gets the default action.
    if (installed_filter == nullptr || info->si_code <= 0) {
        leave_to_default(signal_number);
        return;
    }
    const std::uintptr_t page_size = linux_page_size;
    fault_record fault{};
    fault.at = processor::fault_position(context);
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    fault.code = exception_code_of(signal_number, info->si_code, address, fault.at.sp, page_size);
    // A processor whose trap leaves the saved context at the instruction after
    // it (an illegal or privileged instruction, a division by zero) gives the
    // instruction's own address in the signal.
    if (trap_address_from_signal && (signal_number == SIGILL || signal_number == SIGFPE) &&
        address != 0) {
        fault.at.pc = address;
    }
    if (signal_number == SIGTRAP) {
        fault.at.pc = processor::breakpoint_address(fault.at.pc);
    }
    if (fault.code == status_stack_overflow) {
        // Nothing below the page above the faulting address is mapped.
        const std::uintptr_t mapped = (address | (page_size - 1)) + 1;
        fault.at.sp = mapped > fault.at.sp ? mapped : fault.at.sp;
    }
    if (installed_filter(fault) == exception_continue_search) {
        leave_to_default(signal_number);
        return;
    }
    if (fault.continue_at != nullptr) {
        const std::uintptr_t stack =
            fault.code == status_stack_overflow
                ? reinterpret_cast<std::uintptr_t>(handler_stack + sizeof handler_stack / 2)
                : fault.at.sp - below_fault;
        processor::set_position(context, processor::entry_position(fault.continue_at, stack));
    }
}

} // namespace

// Installing sets up the signal handlers once; removing only forgets the
// filter, and a fault after that goes to the default action from the handler.
// What the kernel refuses to set up is said in one line on standard error,
// and the game goes on: those faults then end it by the signal's default
// action, with no report.
void set_unhandled_exception_filter(exception_filter filter) {
    const bool first = installed_filter == nullptr && filter != nullptr;
    installed_filter = filter;
    static bool handlers_set;
    if (!first || handlers_set) {
        return;
    }
    handlers_set = true;
    unreported_line unreported("Faults");
    unreported.add("stack overflow", "sigaltstack",
                   kernel::set_signal_stack(handler_stack, sizeof handler_stack));
    kernel::signal_set blocked = 0;
    for (const fault_signal& signal : fault_signals) {
        blocked |= kernel::signal_bit(signal.number);
    }
    const kernel::signal_action action{reinterpret_cast<std::uintptr_t>(on_fault), true, blocked};
    for (const fault_signal& signal : fault_signals) {
        unreported.add(signal.name, "rt_sigaction",
                       kernel::set_signal_action(signal.number, action));
    }
    // A parent may start the process with fault signals blocked, and a fault
    // of a blocked signal ends it at once, with no handler: they are
    // unblocked here, so that every fault reaches the handler.
    unreported.add("those of signals blocked at the start", "rt_sigprocmask",
                   kernel::unblock_signals(blocked));
    unreported.write();
}

} // namespace platform
