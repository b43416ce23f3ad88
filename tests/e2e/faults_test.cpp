// Processor and OS faults turned into run-time errors, through the fault
// program: the error number, the report's shape, and what its addresses name.
#include "built.hpp"
#include "injection.hpp"
#include "places.hpp"
#include "process.hpp"
#include "support/report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

struct fault_case {
    const char* answer;
    const char* what;
    unsigned number;
    const char* faulting;              // the routine the report's address names; null: not checked
    std::vector<std::string> frames;   // what each frame line names, in order
    const char* instruction = nullptr; // the instruction at the report's address, when checked
};

const std::vector<std::string> from_main = {"game_main", "start_main"};

// The frame lines of a fault in a routine that game_main called directly.
std::vector<std::string> from(const std::string& routine) {
    return {routine, "game_main", "start_main"};
}

// The build's address width, from the fault program's own header.
std::size_t digits() {
    return e2e::address_digits(e2e::fault_program());
}

bool testing_windows32() {
    return e2e::testing_windows() && digits() == 8;
}

std::vector<std::string> times(int count, const std::string& name) {
    return std::vector<std::string>(static_cast<std::size_t>(count), name);
}

// Run-time errors raised deep in the stack, on every platform.
const std::vector<fault_case> nested_errors = {
    {"40",
     "run-time error three routines deep",
     201,
     "nested_error",
     {"nested_error", "nested_error", "game_main", "start_main"}},
    {"41", "run-time error twenty routines deep", 201, "nested_error", times(9, "nested_error")},
};

// The faults that the processor's own instructions raise, on both OSes, by
// the names of its description's fault table (cpu/<processor>/processor.cmake,
// compiled in as e2e::built::faults): each row gives the case's
// run-time error number, and e2e::built::fault_mnemonics the
// instruction at the report's address where that is checked. A case the
// table leaves out must not fault on the processor: the program ends with
// status 0, or with the quotient of 7 / 0 for a division by zero that does
// not trap (e2e::built::divide_by_zero).
struct processor_case {
    const char* name;
    fault_case test; // its number and instruction from the description
};

const std::vector<processor_case> processor_cases = {
    {"divide_by_zero", {"1", "integer divide by zero", 0, "divide_by_zero", from_main}},
    {"bad_store", {"2", "write through a null pointer", 0, "write_through_null", from_main}},
    {"stack_overflow",
     {"3", "endless recursion", 0, "recurse_forever", times(9, "recurse_forever")}},
    {"illegal_instruction", {"4", "illegal instruction", 0, "illegal_instruction", from_main}},
    {"privileged_instruction",
     {"5", "privileged instruction", 0, "privileged_instruction", from_main}},
    {"breakpoint", {"6", "breakpoint", 0, "breakpoint", from_main}},
    // Address 0: the walk begins with the return into the routine that called it.
    {"null_call", {"7", "call through a null pointer", 0, "", from("call_through_null")}},
    {"large_frame",
     {"8", "fault below a large frame", 0, "divide_by_zero", from("fault_below_large_frame")}},
};

// "name=value,name=value" as name to value.
std::map<std::string, std::string> pairs_of(const std::string& text) {
    std::map<std::string, std::string> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string pair = text.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos) {
            pairs[pair.substr(0, equals)] = pair.substr(equals + 1);
        } else {
            ADD_FAILURE() << "no name=value pair in the description: " << pair;
        }
        at = end + 1;
    }
    return pairs;
}

// The description's fault table, read at the first use (in a test).
const std::map<std::string, std::string>& described_faults() {
    static const std::map<std::string, std::string> table = pairs_of(e2e::built::faults);
    return table;
}

// The described instruction of a case; null where none is checked.
const char* mnemonic_of(const std::string& name) {
    static const std::map<std::string, std::string> mnemonics =
        pairs_of(e2e::built::fault_mnemonics);
    const auto found = mnemonics.find(name);
    return found == mnemonics.end() ? nullptr : found->second.c_str();
}

// Linux: the rest of the table through signals sent with their fault codes,
// and frame pointers gone wrong. A privileged instruction is a general
// protection fault there, SIGSEGV.
const std::vector<fault_case> linux_faults = {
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
    {"34", "frame pointer off a word boundary", 216, "fault_with_frame", {}},
    {"35", "frame record one word below the stack's top", 216, "fault_with_frame", {}},
};

// Windows: the rest of the table through exceptions raised with their codes,
// and a privileged instruction, which Windows reports as such (its row
// takes the place of the processor's; the instruction is the described one).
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

// 32-bit Windows: its code keeps the chain of frame records, which the walk
// follows as on Linux, and its dispatch does not walk the stack by unwind
// tables, so the stack overflow and the frame pointers gone wrong reach the
// filter there. (64-bit Windows runs neither: see windows_faults.)
const std::vector<fault_case> windows32_faults = {
    {"3", "endless recursion", 202, "recurse_forever", times(9, "recurse_forever")},
    {"30", "frame pointer below the stack", 216, "fault_with_frame", {}},
    {"31", "frame record linking to itself", 216, "fault_with_frame", {"illegal_instruction"}},
    {"32", "frame pointer above the stack", 216, "fault_with_frame", {}},
    {"33", "frame pointer below the stack pointer", 216, "fault_with_frame", {}},
    {"34", "frame pointer off a word boundary", 216, "fault_with_frame", {}},
    {"35", "frame record one word below the stack's top", 216, "fault_with_frame", {}},
};

// WebAssembly: the traps, from the web fault program. Code offsets name the
// trapping instruction itself, and a call's own instruction in the frames.
const std::vector<fault_case> web_faults = {
    {"1", "integer divide by zero", 200, "divide_by_zero", from_main, "i32.div_s"},
    {"2", "store out of bounds", 216, "write_out_of_bounds", from_main, "i32.store"},
    {"3", "endless recursion on the module's stack", 202, "recurse_forever",
     times(9, "recurse_forever")},
    {"4", "unreachable", 217, "unreachable", from_main, "unreachable"},
    {"7", "call through a null pointer", 217, "call_through_null", from_main, "call_indirect"},
    {"9", "endless recursion on the engine's stack", 202, "recurse_on_engine_stack",
     times(9, "recurse_on_engine_stack")},
    {"12", "integer overflow", 215, "overflow_division", from_main, "i32.div_s"},
    {"13", "float out of the integer range", 215, "convert_not_a_number", from_main,
     "i32.trunc_f32_s"},
};

// The instruction at a code offset of a WebAssembly module, by wasm-objdump:
// " 0002fa: 6d  | i32.div_s".
std::string web_instruction_at(const std::string& program, const std::string& address) {
    const std::string module = program.substr(0, program.size() - 4) + ".wasm";
    FILE* listing = popen(("wasm-objdump -d '" + module + "'").c_str(), "r");
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, " %06llx:", std::stoull(address, nullptr, 16));
    std::string mnemonic;
    char line[512];
    while (listing != nullptr && std::fgets(line, sizeof line, listing) != nullptr) {
        const std::string text(line);
        const std::size_t bar = text.find("| ");
        if (mnemonic.empty() && text.rfind(wanted, 0) == 0 && bar != std::string::npos) {
            const std::size_t start = text.find_first_not_of(' ', bar + 2);
            mnemonic = text.substr(start, text.find_first_of(" \n", start) - start);
        }
    }
    if (listing != nullptr) {
        pclose(listing);
    }
    return mnemonic;
}

// The mnemonic of the instruction at `address`, by objdump of the same tools.
std::string instruction_at(const std::string& program, const std::string& address) {
    if (e2e::testing_web()) {
        return web_instruction_at(program, address);
    }
    std::string tools = e2e::built::addr2line;
    tools.replace(tools.rfind("addr2line"), 9, "objdump");
    const unsigned long long start = std::stoull(address, nullptr, 16);
    const std::string command = tools + " -d --no-show-raw-insn --start-address=0x" + address +
                                " --stop-address=" + std::to_string(start + 16) + " '" + program +
                                "'";
    FILE* listing = popen(command.c_str(), "r");
    std::string mnemonic;
    char line[512];
    while (listing != nullptr && std::fgets(line, sizeof line, listing) != nullptr) {
        // "  401300:\tint3" (GNU) or "  401300:   \tint3" (LLVM): the first
        // word after the first address, on a line that begins with one.
        const std::string text(line);
        const std::size_t start = text.find_first_not_of(' ');
        const std::size_t colon = text.find(':');
        if (mnemonic.empty() && start != std::string::npos && colon != std::string::npos &&
            colon > start && text.find_first_not_of("0123456789abcdef", start) == colon &&
            colon + 1 < text.size() && (text[colon + 1] == ' ' || text[colon + 1] == '\t')) {
            const std::size_t word = text.find_first_not_of(" \t", colon + 1);
            const std::size_t end = text.find_first_of(" \t\n", word);
            mnemonic = text.substr(word, end - word);
        }
    }
    if (listing != nullptr) {
        pclose(listing);
    }
    return mnemonic;
}

void check_fault(const fault_case& c) {
    e2e::process_setup setup;
    setup.input = std::string(c.answer) + "\n";
    setup.program = e2e::fault_program();
    const auto result = e2e::run_game(setup);
    EXPECT_EQ(result.status, static_cast<int>(c.number)) << c.what;
    const report::parsed report = report::parse(result.err, digits());
    ASSERT_TRUE(report.well_formed) << c.what << ": " << report.problem << "\n" << result.err;
    EXPECT_EQ(report.number, c.number) << c.what;
    if (c.faulting == nullptr) {
        return;
    }
    std::vector<std::string> addresses{report.address};
    addresses.insert(addresses.end(), report.frames.begin(), report.frames.end());
    const auto places = e2e::places_of(setup.program, addresses);
    ASSERT_EQ(places.size(), c.frames.size() + 1) << c.what << "\n" << result.err;
    if (*c.faulting == '\0') {
        EXPECT_EQ(report.address, std::string(digits(), '0')) << c.what;
    } else {
        EXPECT_NE(places[0].function.find(c.faulting), std::string::npos)
            << c.what << ": " << places[0].function;
        if (!e2e::sanitized_build) {
            EXPECT_EQ(e2e::address_without_line(setup.program, report.address), "") << c.what;
        }
    }
    if (c.instruction != nullptr) {
        EXPECT_EQ(instruction_at(setup.program, report.address).rfind(c.instruction, 0), 0u)
            << c.what << ": " << instruction_at(setup.program, report.address);
    }
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        EXPECT_NE(places[i + 1].function.find(c.frames[i]), std::string::npos)
            << c.what << ", frame " << i << ": " << places[i + 1].function;
    }
}

TEST(faults, become_run_time_errors_reported_at_the_faulting_instruction) {
    for (const fault_case& c : nested_errors) {
        check_fault(c);
    }
    if (e2e::testing_web()) {
        for (const fault_case& c : web_faults) {
            check_fault(c);
        }
        return;
    }
    const std::string processor = e2e::built::processor;
    if (!e2e::testing_windows()) {
        const e2e::elf_header header = e2e::elf_header_of(e2e::fault_program());
        EXPECT_EQ(header.machine, e2e::built::elf_machine)
            << "the fault program's ELF machine, for " << processor;
        EXPECT_EQ(header.big_endian, e2e::built::elf_big_endian)
            << "the fault program's byte order, for " << processor;
        EXPECT_EQ(header.word_size * 2, e2e::built::address_digits)
            << "the fault program's word size, for " << processor;
    }
    for (const auto& row : described_faults()) {
        const std::string& name = row.first;
        const bool known = std::any_of(processor_cases.begin(), processor_cases.end(),
                                       [&name](const processor_case& c) { return name == c.name; });
        EXPECT_TRUE(known) << "the fault table of " << processor << " names no case: " << name;
    }
    const std::string divide_by_zero = e2e::built::divide_by_zero;
    EXPECT_EQ(described_faults().count("divide_by_zero") == 1, divide_by_zero == "trap")
        << "a processor on which division by zero traps has a divide_by_zero row, and only it: "
        << processor;
    // Windows' own rows take the place of the processor's for the same case.
    std::vector<std::string> windows_answers;
    for (const auto* table : {&windows_faults, &windows32_faults}) {
        for (const fault_case& c : *table) {
            windows_answers.emplace_back(c.answer);
        }
    }
    for (const processor_case& row : processor_cases) {
        fault_case c = row.test;
        if (e2e::testing_windows() && std::find(windows_answers.begin(), windows_answers.end(),
                                                c.answer) != windows_answers.end()) {
            continue;
        }
        const auto described = described_faults().find(row.name);
        if (described != described_faults().end()) {
            c.number = static_cast<unsigned>(std::stoul(described->second));
            c.instruction = mnemonic_of(row.name);
            check_fault(c);
            continue;
        }
        // Not in the table: no fault, and no report.
        const int quotient = std::string(row.name) == "divide_by_zero" && divide_by_zero != "trap"
                                 ? std::stoi(divide_by_zero)
                                 : 0;
        e2e::process_setup setup;
        setup.input = std::string(c.answer) + "\n";
        setup.program = e2e::fault_program();
        const auto result = e2e::run_game(setup);
        EXPECT_EQ(result.status, quotient)
            << c.what << " on " << processor << ", a case its fault table leaves out";
        EXPECT_EQ(result.err, "") << c.what << " on " << processor;
    }
    for (fault_case c : e2e::testing_windows() ? windows_faults : linux_faults) {
        // qemu-user (7.2) aborts on a SIGBUS that the program sends itself
        // with a fault's code: "assertion failed: (cpu == current_cpu)".
        if (e2e::testing_under_qemu() && std::string(c.answer) == "19") {
            continue;
        }
        // The frame records gone wrong, where the pair's walk follows them.
        if (!e2e::built::walks_frame_records && c.faulting != nullptr &&
            std::string(c.faulting) == "fault_with_frame") {
            continue;
        }
        if (c.instruction == nullptr && c.faulting != nullptr &&
            std::string(c.faulting) == "privileged_instruction") {
            c.instruction = mnemonic_of("privileged_instruction");
        }
        check_fault(c);
    }
    if (testing_windows32() && e2e::built::walks_frame_records) {
        for (const fault_case& c : windows32_faults) {
            check_fault(c);
        }
    }
}

e2e::process_result run_case(const std::string& answer) {
    e2e::process_setup setup;
    setup.input = answer + "\n";
    setup.program = e2e::fault_program();
    setup.time_limit = std::chrono::seconds(15);
    return e2e::run_game(setup);
}

// A parent may start the program with the fault signals blocked: the runtime
// unblocks those it handles, and the faults still become run-time errors,
// with the numbers of the processor's fault table (a processor with no
// breakpoint instruction of its own gives its illegal instruction's).
TEST(faults, are_reported_when_the_parent_left_the_fault_signals_blocked) {
    if (e2e::testing_windows() || e2e::testing_web()) {
        GTEST_SKIP() << "POSIX signal masks";
    }
    for (const char* name : {"bad_store", "illegal_instruction", "breakpoint"}) {
        const auto row =
            std::find_if(processor_cases.begin(), processor_cases.end(),
                         [&](const processor_case& p) { return p.name == std::string(name); });
        ASSERT_NE(row, processor_cases.end()) << name;
        const auto described = described_faults().find(name);
        ASSERT_NE(described, described_faults().end())
            << "the description's fault table has no " << name;
        fault_case c = row->test;
        c.number = static_cast<unsigned>(std::stoi(described->second));
        e2e::process_setup setup;
        setup.input = std::string(c.answer) + "\n";
        setup.program = e2e::fault_program();
        setup.fault_signals_blocked = true;
        const auto result = e2e::run_game(setup);
        EXPECT_EQ(result.status, static_cast<int>(c.number)) << c.what;
        const report::parsed report = report::parse(result.err, digits());
        ASSERT_TRUE(report.well_formed) << c.what << ": " << report.problem << "\n" << result.err;
        EXPECT_EQ(report.number, c.number) << c.what;
    }
}

// A stack overflow is 202 wherever the stack lies: a 32-bit process on a
// 64-bit kernel has its stack right below the top of its address space, and
// a small stack limit puts the fault within a megabyte of it.
TEST(faults, a_stack_overflow_under_a_small_stack_limit_is_202_every_time) {
    if (e2e::testing_windows() || e2e::testing_web()) {
        GTEST_SKIP() << "a POSIX stack limit";
    }
    for (int run = 0; run < 100; ++run) {
        e2e::process_setup setup;
        setup.input = "3\r\n";
        setup.program = e2e::fault_program();
        setup.stack_limit_kib = 256;
        const auto result = e2e::run_game(setup);
        ASSERT_EQ(result.status, 202) << "run " << run << "\n" << result.err;
        ASSERT_EQ(result.err.rfind("Runtime error 202 at $", 0), 0u) << "run " << run;
    }
}

// The environment is read past on the way to the auxiliary vector, whose page
// size tells a stack overflow from other faults: with no variables at all the
// vector begins right after the environment's null.
TEST(faults, a_stack_overflow_with_no_environment_is_202) {
    if (e2e::testing_windows() || e2e::testing_web()) {
        GTEST_SKIP() << "the Linux start-up stack";
    }
    if (std::getenv("TYRYMBUM_EMPTY_ROOTS") != nullptr) {
        GTEST_SKIP() << "the empty root's launcher finds its root through the environment";
    }
    e2e::process_setup setup;
    setup.input = "3\n";
    setup.program = e2e::fault_program();
    setup.empty_environment = true;
    const auto result = e2e::run_game(setup);
    EXPECT_EQ(result.status, 202) << result.err;
    EXPECT_EQ(result.err.rfind("Runtime error 202 at $", 0), 0u) << result.err;
}

// Each system call of the fault program fails in turn, at each of its calls:
// a fault whose handler could not be set up ends it by its signal, after the
// line that said so; every other failure as the game's.
TEST(faults, each_failed_system_call_ends_with_a_documented_status) {
    const std::string unavailable = e2e::injection_unavailable();
    if (!unavailable.empty()) {
        GTEST_SKIP() << unavailable;
    }
    for (const char* answer : {"2", "3", "51"}) {
        e2e::process_setup setup;
        setup.input = std::string(answer) + "\n";
        setup.program = e2e::fault_program();
        e2e::check_every_injected_failure(setup, std::string("fault case ") + answer);
    }
}

// The report of the first fault faults at its first write: that fault is
// raised in turn, and its report is written whole after the line of the
// first that was already formed.
TEST(faults, a_fault_while_a_report_is_written_is_raised_and_reported_in_turn) {
    const auto result = run_case("50");
    EXPECT_EQ(result.status, 216);
    EXPECT_EQ(result.err.rfind("Runtime error 200 at $", 0), 0u) << result.err;
    const std::size_t second = result.err.find("Runtime error 216 at $");
    ASSERT_NE(second, std::string::npos) << result.err;
    const report::parsed report = report::parse(result.err.substr(second), digits());
    ASSERT_TRUE(report.well_formed) << report.problem << "\n" << result.err;
    const auto places = e2e::places_of(e2e::fault_program(), {report.address});
    ASSERT_EQ(places.size(), 1u);
    EXPECT_NE(places[0].function.find("fault_in_report"), std::string::npos) << places[0].function;
}

// Twelve reports in a row fault at their first write: each report line is
// written whole or not at all, and the last report is written whole.
TEST(faults, reports_that_fault_in_turn_leave_no_line_torn) {
    const auto result = run_case("52");
    EXPECT_EQ(result.status, 216);
    const std::string hex = "[0-9A-F]{" + std::to_string(digits()) + "}";
    const std::regex whole_line("Runtime error [0-9]+ at \\$" + hex + "|  \\$" + hex + "|");
    std::size_t at = 0;
    std::size_t last_report = std::string::npos;
    while (at < result.err.size()) {
        const std::size_t end = result.err.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line without its end:\n" << result.err.substr(at);
        const std::string line = result.err.substr(at, end - at);
        EXPECT_TRUE(std::regex_match(line, whole_line)) << "torn line: " << line;
        if (line.rfind("Runtime error ", 0) == 0) {
            last_report = at;
        }
        at = end + 2;
    }
    ASSERT_NE(last_report, std::string::npos) << result.err;
    EXPECT_EQ(result.err.rfind("Runtime error 200 at $", 0), 0u) << result.err;
    const report::parsed report = report::parse(result.err.substr(last_report), digits());
    ASSERT_TRUE(report.well_formed) << report.problem << "\n" << result.err;
    EXPECT_EQ(report.number, 216u);
    std::vector<std::string> addresses{report.address};
    addresses.insert(addresses.end(), report.frames.begin(), report.frames.end());
    const auto places = e2e::places_of(e2e::fault_program(), addresses);
    ASSERT_EQ(places.size(), addresses.size());
    EXPECT_NE(places[0].function.find("fault_in_twelve_reports"), std::string::npos)
        << places[0].function;
    // On Linux the walk goes out from the faulting routine to the raise,
    // which the thread went on in with no caller: no frame line leads back
    // into the routine that faulted (where its return address was left in
    // place). (On Windows the raise goes on below the frames of the reports
    // before, and the walk crosses them.)
    const bool raise_has_no_caller = !e2e::testing_windows() && !e2e::testing_web();
    for (std::size_t i = 1; raise_has_no_caller && i < places.size(); ++i) {
        EXPECT_EQ(places[i].function.find("fault_in_twelve_reports"), std::string::npos)
            << "frame line " << i << " of the last report\n"
            << result.err.substr(last_report);
    }
}

// Every report faults: 16 faults wait to be raised, and the next one is left
// to the platform's default handling, with no report.
TEST(faults, after_16_waiting_faults_the_next_gets_the_default_handling) {
    const auto result = run_case("51");
    if (e2e::testing_web()) {
        // The runner's default handling: the engine's own report, status 1.
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("RuntimeError"), std::string::npos) << result.err;
    } else if (e2e::testing_windows()) {
        // Wine's default handling starts its debugger, which ends the
        // process with 0 or with the low byte of 0xC0000005, as it goes.
        EXPECT_TRUE(result.status == 0 || result.status == 5) << result.status;
    } else {
        EXPECT_EQ(result.status, 1000 + SIGSEGV);
    }
    EXPECT_EQ(result.err.find("Runtime error"), std::string::npos) << result.err;
}

// No case of the fault program runs on for ever, whatever its platform does
// with it: each ends within the runner's time limit.
TEST(faults, every_case_ends_by_itself) {
    for (int answer = 1; answer <= 60; ++answer) {
        const auto result = run_case(std::to_string(answer));
        EXPECT_NE(result.status, 1000 + SIGKILL) << "case " << answer << " was still running";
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
