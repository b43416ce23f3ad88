// The cases that every fault program has, whatever its platform faults by:
// run-time errors raised deep in the stack, and faults while a report is
// written.
#pragma once

#include "console/run_error.hpp"
#include "platform/write_hook.hpp"

#include <cstdint>

namespace fault_cases {

inline volatile int zero;
inline volatile int seven = 7;
inline volatile int sink;

__attribute__((noinline)) inline void divide_by_zero() {
    zero = seven / zero;
}

// Division by zero as run-time error 200 on every processor: where the
// processor gives a quotient instead of trapping, the error is raised here.
inline void divide_by_zero_or_raise() {
    divide_by_zero();
    console::run_error(200);
}

// Each call takes room on the stack, until it runs out.
__attribute__((noinline)) inline int recurse_forever(int depth) {
    volatile char room[64] = {};
    room[depth % 64] = static_cast<char>(depth);
    // zero stays 0: the test the compiler cannot see through keeps the
    // recursion from being called infinite at compile time.
    return zero >= 0 ? recurse_forever(depth + 1) + room[0] : 0;
}

// Where a store faults: address 0, unless the program has memory there and
// sets another.
inline int* volatile faulting_target;

// Raises run-time error 201 `depth` routines below its first call.
__attribute__((noinline)) inline void nested_error(int depth) {
    if (depth == 0) {
        console::run_error(201);
    } else {
        nested_error(depth - 1);
    }
    sink = depth;
}

// Faults at the first write to standard error, then writes as usual: the
// report of a fault faults once.
inline void fault_in_report(platform::handle target) {
    if (target == platform::get_std_handle(platform::std_error_handle)) {
        platform::before_write = nullptr;
        *faulting_target = 2;
    }
}

// Faults at every write to standard error: every report faults.
inline void fault_in_every_report(platform::handle target) {
    if (target == platform::get_std_handle(platform::std_error_handle)) {
        *faulting_target = 3;
    }
}

// Faults at the first twelve writes to standard error, then writes as usual:
// twelve reports fault in turn, each before its first line is written, and
// the thirteenth is written.
inline int faulting_reports_left;

inline void fault_in_twelve_reports(platform::handle target) {
    if (target == platform::get_std_handle(platform::std_error_handle) &&
        faulting_reports_left > 0) {
        --faulting_reports_left;
        *faulting_target = 4;
    }
}

// Runs case 1, 3, 40, 41, 50, 51 or 52; false for any other answer. It is part of its caller, so
// that the reports name game_main as the caller of each case's routine.
[[gnu::always_inline]] inline bool run_shared_case(unsigned answer) {
    switch (answer) {
    case 1:
        // A processor that does not trap gives its quotient, as the status.
        divide_by_zero();
        console::halt_process(static_cast<std::uint8_t>(zero));
    case 3:
        recurse_forever(0);
        return true;
    case 40:
        nested_error(2);
        return true;
    case 41:
        nested_error(20);
        return true;
    case 50:
        platform::before_write = fault_in_report;
        divide_by_zero_or_raise();
        return true;
    case 51:
        platform::before_write = fault_in_every_report;
        divide_by_zero_or_raise();
        return true;
    case 52:
        faulting_reports_left = 12;
        platform::before_write = fault_in_twelve_reports;
        divide_by_zero_or_raise();
        return true;
    default:
        return false;
    }
}

} // namespace fault_cases
