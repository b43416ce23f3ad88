// The platform calls over the Windows kernel services, one kernel32 call
// each, as the runtime expects them. The executable has no C run-time
// library: this file also holds its process entry (the block copies the
// compiler may call are platform/memory.cpp). The processor's part is
// in its own file, what is both in the pair's (cpu/<processor>/windows.cpp,
// whose duties os/windows/pair.hpp declares), and so is the frame walk.
#include "platform/platform.hpp"

#include "os/windows/kernel32.hpp"
#include "os/windows/pair.hpp"
#include "platform/processor.hpp"
#include "platform/write_hook.hpp"

namespace platform {

handle get_std_handle(std_handle_id which) {
    return reinterpret_cast<handle>(GetStdHandle(static_cast<DWORD>(which)));
}

bool read_file(handle source, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& count) {
    DWORD got = 0;
    const BOOL ok = ReadFile(reinterpret_cast<HANDLE>(source), buffer, size, &got, nullptr);
    count = got;
    return ok != FALSE;
}

bool write_file(handle target, const std::uint8_t* bytes, std::uint32_t size,
                std::uint32_t& written) {
    run_write_hook(target);
    DWORD put = 0;
    const BOOL ok = WriteFile(reinterpret_cast<HANDLE>(target), bytes, size, &put, nullptr);
    written = put;
    return ok != FALSE;
}

std::uint32_t get_last_error() {
    return GetLastError();
}

bool get_console_mode(handle target) {
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(target), &mode) != FALSE;
}

std::uint32_t get_console_output_cp() {
    return GetConsoleOutputCP();
}

void exit_process(std::uint32_t status) {
    ExitProcess(status);
}

namespace {

exception_filter installed_filter;

// A converted stack overflow is raised here, since it leaves the thread's own
// stack all but used up. Any other fault is raised on the thread's stack, as
// if called by the faulting instruction, so that the system can still
// dispatch a fault during its report: it dispatches only on the thread's own
// stack, and walks that stack through the unwind tables to the thread's
// start.
alignas(16) std::uint8_t overflow_stack[64 * 1024];

// An execute fault (information 8) has no instruction to look at; any other
// faulting instruction was fetched, so its bytes can be read.
constexpr ULONG_PTR execute_fault = 8;

LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
    if (installed_filter == nullptr) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    fault_record fault{};
    fault.code = record.ExceptionCode;
    fault.at = processor::fault_position(exception->ContextRecord);
    fault.at.pc = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
    fault.prefetch =
        record.ExceptionCode == status_access_violation && record.NumberParameters >= 1 &&
        record.ExceptionInformation[0] != execute_fault &&
        processor::is_prefetch(static_cast<const std::uint8_t*>(record.ExceptionAddress));
    if (installed_filter(fault) == exception_continue_search) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    if (fault.continue_at == nullptr) {
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (fault.code == status_stack_overflow) {
        processor::set_position(
            exception->ContextRecord,
            processor::entry_position(
                fault.continue_at,
                reinterpret_cast<std::uintptr_t>(overflow_stack + sizeof overflow_stack)));
    } else {
        processor::resume_as_called(exception->ContextRecord, fault.continue_at);
    }
    return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace

void set_unhandled_exception_filter(exception_filter filter) {
    installed_filter = filter;
    SetUnhandledExceptionFilter(filter != nullptr ? on_exception : nullptr);
}

} // namespace platform

// The image's own: a host build of this file, for its unit test, has the
// test's entry.
#if defined(_WIN32)
// The trampoline names game_main only in its assembly, which the link-time
// optimiser does not read: this reference keeps the routine in the program.
[[gnu::used]] static void (*const keep_game_main)() = game_main;

// The process entry of a console-subsystem program with no C run-time
// library. The stack is aligned here, since the caller's alignment is not
// the one the compiler assumes for an ordinary function.
extern "C" [[gnu::externally_visible]] __attribute__((force_align_arg_pointer)) void entry() {
    start_main();
}
#endif
