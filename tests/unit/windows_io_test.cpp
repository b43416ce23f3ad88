// The Windows platform calls (os/windows/windows.cpp, the real file, built
// for the host) over a scripted kernel32: what each call passes on, what a
// failure leaves, and how a fault is dispatched, table by table.
#include "platform/codes.hpp"
#include "platform/platform.hpp"
#include "support/scripted_kernel32.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

// The platform layer holds a handle as a number, kernel32 as a pointer; the recorded kernel32
// arguments are compared in the pointer form.
HANDLE as_handle(handle h) {
    return reinterpret_cast<HANDLE>(h);
}

TEST(windows_io, reads_and_writes_pass_on_the_count_and_the_error_of_a_failure) {
    // `io` scripts one kernel32 call as its result, its count and its last error; `ok` and `count`
    // are what the platform call must make of them.
    struct io_case {
        const char* name;
        scripted::kernel32_io io;
        bool ok;
        std::uint32_t count;
    };
    // Success with a count of 0 stays a success, so the end of input is told apart from a broken
    // pipe. A failure keeps its count too: {0, 3, error_disk_full} must give false and 3.
    const io_case cases[] = {
        {"all", {1, 10, 0}, true, 10},
        {"part", {1, 4, 0}, true, 4},
        {"nothing: the end of input, or a write that took nothing", {1, 0, 0}, true, 0},
        {"failed", {0, 0, error_broken_pipe}, false, 0},
        {"failed after part", {0, 3, error_disk_full}, false, 3},
        {"failed, access denied", {0, 0, error_access_denied}, false, 0},
        {"failed, invalid handle", {0, 0, error_invalid_handle}, false, 0},
    };
    const std::string line = "0123456789";
    for (const io_case& c : cases) {
        scripted::reset32();
        scripted::kernel32& k = scripted::current32();
        k.read = c.io;
        k.input = line;
        std::uint8_t buffer[128];
        // No case yields 99, so a call that leaves the count unset fails the check below.
        std::uint32_t count = 99;
        EXPECT_EQ(read_file(0x10, buffer, sizeof buffer, count), c.ok) << "read, " << c.name;
        EXPECT_EQ(count, c.count) << "read, " << c.name;
        // The bytes that came are kept even when the call fails: a count of 3 must leave "012" in
        // the buffer.
        EXPECT_EQ(std::string(buffer, buffer + count), line.substr(0, count)) << c.name;
        if (!c.ok) {
            EXPECT_EQ(get_last_error(), c.io.last_error) << "read, " << c.name;
        }

        k.write = c.io;
        std::uint32_t written = 99;
        EXPECT_EQ(write_file(0x20, reinterpret_cast<const std::uint8_t*>(line.data()),
                             static_cast<std::uint32_t>(line.size()), written),
                  c.ok)
            << "write, " << c.name;
        EXPECT_EQ(written, c.count) << "write, " << c.name;
        if (!c.ok) {
            EXPECT_EQ(get_last_error(), c.io.last_error) << "write, " << c.name;
        }
        // Exactly one kernel32 call for each platform call: after 4 of 10 bytes the short count
        // goes back to the caller, with no second try for the rest.
        ASSERT_EQ(k.read_handles.size(), 1u) << c.name;
        EXPECT_EQ(k.read_handles[0], as_handle(0x10)) << c.name;
        ASSERT_EQ(k.write_handles.size(), 1u) << c.name;
        EXPECT_EQ(k.write_handles[0], as_handle(0x20)) << c.name;
        // Both calls record into the one list, so the order is the read's 128, then the write's
        // 10.
        EXPECT_EQ(k.sizes, (std::vector<DWORD>{sizeof buffer, 10})) << c.name;
    }
}

TEST(windows_io, the_console_its_code_page_and_the_standard_handles_are_the_systems) {
    for (const BOOL console : {1, 0}) {
        scripted::reset32();
        scripted::current32().console = {console, 3, 0};
        EXPECT_EQ(get_console_mode(0x30), console != 0);
        ASSERT_EQ(scripted::current32().console_handles.size(), 1u);
        EXPECT_EQ(scripted::current32().console_handles[0], as_handle(0x30));
    }
    // The number comes back unchanged, 0 included.
    for (const UINT page : {866u, 65001u, 0u}) {
        scripted::current32().output_code_page = page;
        EXPECT_EQ(get_console_output_cp(), page);
    }
    scripted::reset32();
    EXPECT_EQ(get_std_handle(std_input_handle), 0x10A);
    EXPECT_EQ(get_std_handle(std_output_handle), 0x10B);
    EXPECT_EQ(get_std_handle(std_error_handle), 0x10C);
    // The identifiers are negative numbers passed as unsigned DWORDs: -10 arrives as 0xFFFFFFF6.
    EXPECT_EQ(scripted::current32().std_handles,
              (std::vector<DWORD>{static_cast<DWORD>(-10), static_cast<DWORD>(-11),
                                  static_cast<DWORD>(-12)}));
}

// What the test's filter saw and does.
fault_record seen;
// The filter is a plain function pointer and carries no data of its own, so each case sets these
// two globals before it raises its fault.
filter_result answer;
void (*continue_with)();

// The copy is taken before `continue_at` is written, so `seen` holds the fault as the dispatch
// handed it over.
filter_result test_filter(fault_record& fault) {
    seen = fault;
    fault.continue_at = continue_with;
    return answer;
}

// Does nothing: the checks compare only its address with the place where the fault is to go on.
void report_routine() {}

TEST(windows_io, a_fault_reaches_the_filter_and_goes_on_as_it_says) {
    // The fields down to `continue_at` set a case up; those from `prefetch` on are what must come
    // of it.
    struct fault_case {
        const char* name;
        DWORD code;
        // How many entries of ExceptionInformation count; with 0, `kind` means nothing and must
        // not lead to a look at the instruction.
        DWORD parameters;
        ULONG_PTR kind; // ExceptionInformation[0]: 8 for an execute fault
        // True also in cases where the instruction must not be looked at, so that a needless look
        // would show in `prefetch` as well as in `asked`.
        bool processor_says_prefetch;
        filter_result answer;
        void (*continue_at)();
        bool prefetch; // what the filter saw
        bool asked;    // the instruction was looked at
        LONG result;   // what the dispatch returns to the system
        int overflow;  // continued on the overflow stack
        int called;    // continued as if called at the fault
    };
    // With a null `continue_at` neither way of moving on is used, even when execution continues.
    // With a routine, an illegal instruction goes on as if the routine were called at the fault,
    // but a stack overflow needs another stack, as its own has no room left.
    const fault_case cases[] = {
        {"a prefetch", status_access_violation, 2, 0, true, exception_continue_execution, nullptr,
         true, true, EXCEPTION_CONTINUE_EXECUTION, 0, 0},
        {"no prefetch", status_access_violation, 2, 1, false, exception_continue_search, nullptr,
         false, true, EXCEPTION_CONTINUE_SEARCH, 0, 0},
        {"an execute fault: nothing to look at", status_access_violation, 2, 8, true,
         exception_continue_search, nullptr, false, false, EXCEPTION_CONTINUE_SEARCH, 0, 0},
        {"an access violation with no parameters", status_access_violation, 0, 0, true,
         exception_continue_search, nullptr, false, false, EXCEPTION_CONTINUE_SEARCH, 0, 0},
        {"another code: nothing to look at", status_illegal_instruction, 2, 0, true,
         exception_continue_execution, report_routine, false, false, EXCEPTION_CONTINUE_EXECUTION,
         0, 1},
        {"a stack overflow", status_stack_overflow, 2, 1, false, exception_continue_execution,
         report_routine, false, false, EXCEPTION_CONTINUE_EXECUTION, 1, 0},
    };
    // Its address serves as the faulting pc; the verdict on whether it is a prefetch is scripted
    // through `k.prefetch`.
    static const std::uint8_t instruction[4] = {0x0F, 0x18, 0x00, 0x00};
    for (const fault_case& c : cases) {
        scripted::reset32();
        scripted::kernel32& k = scripted::current32();
        set_unhandled_exception_filter(test_filter);
        // The installed function is called directly below, so a null one must end the test here.
        ASSERT_NE(k.installed, nullptr) << c.name;
        k.prefetch = c.processor_says_prefetch;
        answer = c.answer;
        continue_with = c.continue_at;
        EXCEPTION_RECORD record{};
        record.ExceptionCode = c.code;
        record.ExceptionAddress = const_cast<std::uint8_t*>(instruction);
        record.NumberParameters = c.parameters;
        record.ExceptionInformation[0] = c.kind;
        // There is no context record: the stack pointer the filter sees must be the scripted
        // `at_fault.sp`.
        EXCEPTION_POINTERS pointers{&record, nullptr};
        // Plays the system's part: the fault passes through the installed dispatch to
        // `test_filter`, and the filter's answer comes back as the system's code.
        EXPECT_EQ(k.installed(&pointers), c.result) << c.name;
        EXPECT_EQ(seen.code, c.code) << c.name;
        EXPECT_EQ(seen.at.pc, reinterpret_cast<std::uintptr_t>(instruction)) << c.name;
        EXPECT_EQ(seen.at.sp, k.at_fault.sp) << c.name;
        EXPECT_EQ(seen.prefetch, c.prefetch) << c.name;
        EXPECT_EQ(k.prefetch_asked.size(), c.asked ? 1u : 0u) << c.name;
        // The zero counts matter as much as the ones: a fault continued the wrong way shows up in
        // the other list. These are asserts because the entries are indexed below.
        ASSERT_EQ(k.positions_set.size(), static_cast<std::size_t>(c.overflow)) << c.name;
        ASSERT_EQ(k.resumed_as_called.size(), static_cast<std::size_t>(c.called)) << c.name;
        if (c.overflow != 0) {
            EXPECT_EQ(k.positions_set[0].pc, reinterpret_cast<std::uintptr_t>(report_routine));
            ASSERT_EQ(k.entry_stacks.size(), 1u);
            EXPECT_EQ(k.positions_set[0].sp, k.entry_stacks[0]) << c.name;
        }
        if (c.called != 0) {
            EXPECT_EQ(k.resumed_as_called[0], report_routine) << c.name;
        }
        // Removing the filter removes the dispatch; a fault after that is the
        // system's.
        set_unhandled_exception_filter(nullptr);
        EXPECT_EQ(k.installed, nullptr) << c.name;
    }
}

} // namespace
