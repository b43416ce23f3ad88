// Run-time checks and the one way the runtime ends the process.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>

namespace console {

// Forgets any error recorded: a run starts with none.
void clear_error_record();

// Returns only while io_result is 0; otherwise raises the run-time error whose
// number is the pending code, placed at the call to check_io.
void check_io();

// Raises run-time error `number`, placed at the call to run_error. It never
// returns, but is not declared so: a call the compiler knows cannot return may
// be the last instruction of its routine, and its return address would then
// name the next routine in the report.
void run_error(std::uint16_t number);

// Raises run-time error `number` detected by the routine that `at` stands in,
// at `at.pc`; the report's frame walk goes outward from there and reads no
// stack below `at.sp`. The fault handler raises converted faults through it.
[[noreturn]] void raise_error(std::uint16_t number, const platform::frame_cursor& at);

// The exit sequence: report if an error is recorded, final flushes, end of the
// process with `status`.
[[noreturn]] void halt_process(std::uint32_t status);

} // namespace console
