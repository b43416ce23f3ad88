// Processor and OS faults turned into run-time errors, through the fault
// program: the error number, the report's shape, and what its addresses name.
#include "process.hpp"
#include "report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct fault_case {
    const char* answer;
    const char* what;
    unsigned number;
    const char* faulting;            // the routine the report's address names; null: not checked
    std::vector<std::string> frames; // what each frame line names, in order
};

const std::vector<std::string> from_main = {"game::main", "start_main"};

std::vector<std::string> times(int count, const std::string& name) {
    return std::vector<std::string>(static_cast<std::size_t>(count), name);
}

// Faults the processor raises, on both platforms.
const std::vector<fault_case> processor_faults = {
    {"1", "integer divide by zero", 200, "divide_by_zero", from_main},
    {"2", "write through a null pointer", 216, "write_through_null", from_main},
    {"4", "illegal instruction", 216, "illegal_instruction", from_main},
    {"6", "breakpoint", 255, "breakpoint", from_main},
    {"40",
     "run-time error three routines deep",
     201,
     "nested_error",
     {"nested_error", "nested_error", "game::main", "start_main"}},
    {"41", "run-time error twenty routines deep", 201, "nested_error", times(9, "nested_error")},
};

// Linux: the rest of the table through signals sent with their fault codes,
// and frame pointers gone wrong. A privileged instruction is a general
// protection fault there, SIGSEGV.
const std::vector<fault_case> linux_faults = {
    {"3", "endless recursion", 202, "recurse_forever", times(9, "recurse_forever")},
    {"5", "privileged instruction", 216, "privileged_instruction", from_main},
    {"10", "float divide by zero", 200, "send_fault", from_main},
    {"11", "float subscript out of range", 201, "send_fault", from_main},
    {"12", "integer overflow", 215, "send_fault", from_main},
    {"13", "float overflow", 205, "send_fault", from_main},
    {"14", "float underflow", 206, "send_fault", from_main},
    {"15", "float inexact result", 207, "send_fault", from_main},
    {"16", "float invalid operation", 207, "send_fault", from_main},
    {"17", "privileged opcode", 218, "send_fault", from_main},
    {"18", "privileged register", 218, "send_fault", from_main},
    {"19", "bus error", 216, "send_fault", from_main},
    {"20", "bad system call", 217, "send_fault", from_main},
    {"30", "frame pointer below the stack", 216, "fault_with_frame", {}},
    {"31", "frame record linking to itself", 216, "fault_with_frame", {"illegal_instruction"}},
    {"32", "frame pointer above the stack", 216, "fault_with_frame", {}},
    {"33", "frame pointer below the stack pointer", 216, "fault_with_frame", {}},
};

// Windows: the rest of the table through exceptions raised with their codes.
// Those arrive from inside the system's RaiseException, whose frames lie
// outside the image, so only the number is checked. (Under Wine a stack
// overflow ends the process in Wine's own dispatch, a raised
// STATUS_CONTROL_C_EXIT never reaches the filter, and a corrupt frame pointer
// stops the system's dispatch before any filter: none of them can be run.)
const std::vector<fault_case> windows_faults = {
    {"5", "privileged instruction", 218, "privileged_instruction", from_main},
    {"10", "float divide by zero", 200, nullptr, {}},
    {"11", "array bounds exceeded", 201, nullptr, {}},
    {"12", "integer overflow", 215, nullptr, {}},
    {"13", "float overflow", 205, nullptr, {}},
    {"14", "float underflow", 206, nullptr, {}},
    {"15", "float inexact result", 207, nullptr, {}},
    {"16", "float invalid operation", 207, nullptr, {}},
    {"17", "privileged instruction", 218, nullptr, {}},
    {"18", "float denormal operand", 206, nullptr, {}},
    {"19", "float stack check", 207, nullptr, {}},
    {"21", "another code with both top bits set", 217, nullptr, {}},
    {"22", "a code without them", 255, nullptr, {}},
};

void check_fault(const fault_case& c) {
    e2e::process_setup setup;
    setup.input = std::string(c.answer) + "\n";
    setup.program = e2e::fault_program();
    const auto result = e2e::run_game(setup);
    EXPECT_EQ(result.status, static_cast<int>(c.number)) << c.what;
    const e2e::report report = e2e::parse_report(result.err);
    ASSERT_TRUE(report.well_formed) << c.what << ": " << report.problem << "\n" << result.err;
    EXPECT_EQ(report.number, c.number) << c.what;
    if (c.faulting == nullptr) {
        return;
    }
    std::vector<std::string> addresses{report.address};
    addresses.insert(addresses.end(), report.frames.begin(), report.frames.end());
    const auto places = e2e::places_of(setup.program, addresses);
    ASSERT_EQ(places.size(), c.frames.size() + 1) << c.what << "\n" << result.err;
    EXPECT_NE(places[0].function.find(c.faulting), std::string::npos)
        << c.what << ": " << places[0].function;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        EXPECT_NE(places[i + 1].function.find(c.frames[i]), std::string::npos)
            << c.what << ", frame " << i << ": " << places[i + 1].function;
    }
}

TEST(faults, become_run_time_errors_reported_at_the_faulting_instruction) {
    for (const fault_case& c : processor_faults) {
        check_fault(c);
    }
    for (const fault_case& c : e2e::testing_windows() ? windows_faults : linux_faults) {
        check_fault(c);
    }
}

TEST(faults, no_answer_ends_the_fault_program_normally) {
    e2e::process_setup setup;
    setup.input = "99\n";
    setup.program = e2e::fault_program();
    const auto result = e2e::run_game(setup);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

} // namespace
