// Run-time checks and the one way the runtime ends the process.
#pragma once

#include <cstdint>

namespace console {

// Sets up the runtime before the game's first action: binds the standard
// streams and clears io_result.
void init_runtime();

// Returns only while io_result is 0; otherwise raises the run-time error whose
// number is the pending code, placed at the call to check_io.
void check_io();

// Raises run-time error `number`, placed at the call to run_error.
[[noreturn]] void run_error(std::uint16_t number);

// The exit sequence: report if an error is recorded, final flushes, end of the
// process with `status`.
[[noreturn]] void halt_process(std::uint32_t status);

} // namespace console
