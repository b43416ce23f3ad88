// A test-only program over the real runtime and platform layer: it reads one
// answer, as the game does, and faults on purpose in the way that answer
// names, so that the fault handler and the report can be checked end to end.
// The game itself has no such hook.
#include "console/game_io.hpp"
#include "platform/processor.hpp"
#include "shared_cases.hpp"

#include <cstddef>
#include <cstdint>
// The processor's own instructions for the faults, as its description's
// folder (or its family's) has them: the build names the file.
#include TYRYMBUM_FAULT_INSTRUCTIONS
#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/syscall.h>
#endif

#if defined(__linux__) && !defined(FAULT_INSTRUCTIONS_SYSTEM_CALL)
// The pair's own system call, which is made where it is called.
#include "linux_calls.hpp"

namespace fault_instructions {

[[gnu::always_inline]] inline long system_call(long number, long first, long second, long third,
                                               void* fourth) {
    return platform::linux_calls::call(number, first, second, third,
                                       reinterpret_cast<long>(fourth));
}

} // namespace fault_instructions
#endif

namespace {

using fault_cases::divide_by_zero;
using fault_instructions::breakpoint;
using fault_instructions::fault_with_frame;
using fault_instructions::illegal_instruction;
using fault_instructions::privileged_instruction;
int* volatile nowhere;

__attribute__((noinline)) void write_through_null() {
    *nowhere = 1;
}

#if defined(_WIN32)
// Raises an exception with a chosen code, for the rows of the fault table
// that this processor cannot be made to raise on purpose.
__attribute__((noinline)) void send_fault(DWORD code) {
    RaiseException(code, 0, 0, nullptr);
}
#else
// Delivers a fault signal with a chosen code, as the kernel would for a fault
// that this processor cannot be made to raise on purpose. The system call is
// made right here, so that the signal arrives at an instruction of this
// routine.
__attribute__((noinline)) void send_fault(int signal_number, int code) {
    siginfo_t info{};
    info.si_signo = signal_number;
    info.si_code = code;
    // (Like the game, the program has no C library: its ids are asked here.)
    const long process = fault_instructions::system_call(SYS_getpid, 0, 0, 0, nullptr);
    const long thread = fault_instructions::system_call(SYS_gettid, 0, 0, 0, nullptr);
    fault_instructions::system_call(SYS_rt_tgsigqueueinfo, process, thread, signal_number, &info);
}
#endif

#if TYRYMBUM_WALKS_FRAME_RECORDS
// The frame pointer that links to a frame record at `record`, as this
// processor keeps them.
std::uintptr_t frame_pointer_to(std::uintptr_t record) {
    return record + platform::processor::frame_record_below_fp;
}

// A frame record on the stack whose link leads back to itself, with
// illegal_instruction as the return address of the frame it belongs to.
// Where a routine's return address lies in its caller's frame, the walk takes
// only a link that leads outward: the record at the frame pointer links to
// one a word above it, which links to itself and holds the return address.
__attribute__((noinline)) void fault_with_looping_frame() {
    constexpr std::size_t word = sizeof(std::uintptr_t);
    constexpr std::size_t above_link =
        TYRYMBUM_RETURN_ADDRESS_IN_CALLER_FRAME ? TYRYMBUM_RETURN_ADDRESS_OFFSET / word : 1;
    volatile std::uintptr_t words[2 + above_link] = {};
    const auto at = [&](std::size_t index) {
        return frame_pointer_to(reinterpret_cast<std::uintptr_t>(&words[index]));
    };
    const auto returning_to = reinterpret_cast<std::uintptr_t>(&illegal_instruction);
    if (TYRYMBUM_RETURN_ADDRESS_IN_CALLER_FRAME) {
        words[0] = at(1);
        words[1] = at(1);
        words[1 + above_link] = returning_to;
    } else {
        words[0] = at(0);
        words[1] = returning_to;
    }
    fault_with_frame(at(0));
}

// A frame record one word below the top of the thread's stack: its second
// word, the return address, would lie above it.
__attribute__((noinline)) void fault_with_frame_at_stack_top() {
    fault_with_frame(frame_pointer_to(platform::thread_stack_top() - sizeof(std::uintptr_t)));
}
#endif

// A frame pointer one byte off a word boundary, into bytes that would read
// as a frame record with a return address that is not 0.
__attribute__((noinline)) void fault_with_misaligned_frame() {
    volatile std::uint8_t bytes[4 * sizeof(std::uintptr_t)];
    for (volatile std::uint8_t& byte : bytes) {
        byte = 0x41;
    }
    fault_with_frame(reinterpret_cast<std::uintptr_t>(&bytes[0]) + 1);
}

// A fault in a routine called from one whose frame is too large for the
// short stack-allocation code of the Windows unwind tables.
__attribute__((noinline)) void fault_below_large_frame() {
    volatile char room[1024];
    room[0] = 1;
    divide_by_zero();
    room[1] = room[0];
}

void (*volatile no_routine)();

__attribute__((noinline)) void call_through_null() {
    no_routine();
}

} // namespace

extern "C" void game_main() {
    console::init_runtime();
    const unsigned answer = console::read_choice();
    if (fault_cases::run_shared_case(answer)) {
        console::halt_process(0);
    }
    switch (answer) {
    case 2:
        write_through_null();
        break;
    case 4:
        illegal_instruction();
        break;
    case 5:
        privileged_instruction();
        break;
    case 6:
        breakpoint();
        break;
#if defined(_WIN32)
    case 10:
        send_fault(platform::status_float_divide_by_zero);
        break;
    case 11:
        send_fault(platform::status_array_bounds_exceeded);
        break;
    case 12:
        send_fault(platform::status_integer_overflow);
        break;
    case 13:
        send_fault(platform::status_float_overflow);
        break;
    case 14:
        send_fault(platform::status_float_underflow);
        break;
    case 15:
        send_fault(platform::status_float_inexact_result);
        break;
    case 16:
        send_fault(platform::status_float_invalid_operation);
        break;
    case 17:
        send_fault(platform::status_privileged_instruction);
        break;
    case 18:
        send_fault(platform::status_float_denormal_operand);
        break;
    case 19:
        send_fault(platform::status_float_stack_check);
        break;
    case 20:
        send_fault(platform::status_control_c_exit);
        break;
    case 21:
        send_fault(0xC0000001) /* no name: any other code with both top bits */;
        break;
    case 22:
        send_fault(0x40000015) /* no name: a code without them */;
        break;
#else
    case 10:
        send_fault(SIGFPE, FPE_FLTDIV);
        break;
    case 11:
        send_fault(SIGFPE, FPE_FLTSUB);
        break;
    case 12:
        send_fault(SIGFPE, FPE_INTOVF);
        break;
    case 13:
        send_fault(SIGFPE, FPE_FLTOVF);
        break;
    case 14:
        send_fault(SIGFPE, FPE_FLTUND);
        break;
    case 15:
        send_fault(SIGFPE, FPE_FLTRES);
        break;
    case 16:
        send_fault(SIGFPE, FPE_FLTINV);
        break;
    case 17:
        send_fault(SIGILL, ILL_PRVOPC);
        break;
    case 18:
        send_fault(SIGILL, ILL_PRVREG);
        break;
    case 19:
        send_fault(SIGBUS, BUS_ADRERR);
        break;
    case 20:
        send_fault(SIGSYS, 1);
        break;
#endif
    case 30:
        fault_with_frame(0x1234);
        break;
#if TYRYMBUM_WALKS_FRAME_RECORDS
    // Only where the pair's walk follows frame records: not on 64-bit
    // Windows, whose walk reads unwind tables. There Wine's own dispatch
    // never ends on it: its walk of the stack follows the frame pointer that the unwind codes of
    // this unoptimised code name, and comes back to the same record for ever (WINEDEBUG=+seh shows
    // dispatch_exception with no handler called).
    case 31:
        fault_with_looping_frame();
        break;
    case 35:
        fault_with_frame_at_stack_top();
        break;
#endif
    case 34:
        fault_with_misaligned_frame();
        break;
    case 32:
        fault_with_frame(~std::uintptr_t{0xFFFF});
        break;
    case 33:
        // Below the stack pointer, where nothing is mapped.
        fault_with_frame(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) -
                         (std::uintptr_t{64} << 20));
        break;
    case 7:
        call_through_null();
        break;
    case 8:
        fault_below_large_frame();
        break;
    default:
        break;
    }
    console::halt_process(0);
}
