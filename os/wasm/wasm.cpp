// The platform calls over a WebAssembly host (the web page, or the node
// runner): the host reads and writes the standard handles, ends the run, and
// tells where the module's code stands on the engine's stack, since the
// module cannot read that stack itself. A trap stops the module; the host
// catches it and calls back in through `fault`, which hands it to the
// installed filter as a fault of the same meaning.
//
// A frame cursor here stands in a trace of the engine's stack, innermost
// frame first: `pc` is the code offset of the frame's call (or of the
// trapping instruction), `sp` the frame's index in the trace and `fp` zero
// at the outermost frame of the module's code, the call of game_main.
#include "platform/platform.hpp"

#include "os/wasm/wasm_host.hpp"
#include "platform/write_hook.hpp"

namespace {

// What the host gives the module. Each call answers at once but read, which
// may wait for the player: the host suspends the module's stack meanwhile.
extern "C" {
// Reads up to `size` bytes of the standard handle `source` (0, 1, 2) into
// `buffer`, the count to `*count`: 0 at end of input. Returns 0, or the
// Windows error code of a failed read.
__attribute__((import_module("host"), import_name("read"))) std::uint32_t
host_read(std::int32_t source, std::uint8_t* buffer, std::uint32_t size, std::uint32_t* count);

// Writes `size` bytes to the standard handle `target` in one hand-over, the
// count taken to `*written`. Returns 0, or the Windows error code.
__attribute__((import_module("host"), import_name("write"))) std::uint32_t
host_write(std::int32_t target, const std::uint8_t* bytes, std::uint32_t size,
           std::uint32_t* written);

// Ends the run with `status`; does not return.
__attribute__((import_module("host"), import_name("exit"))) void host_exit(std::uint32_t status);

// Writes the code offsets of the module's frames on the engine's stack,
// innermost first, to `offsets`, at most `limit` of them; returns how many.
__attribute__((import_module("host"), import_name("trace"))) std::uint32_t
host_trace(std::uint32_t* offsets, std::uint32_t limit);
}

using wasm_host::trace_limit;

// The trace that frame cursors stand in: of the latest call of
// caller_position, or of the latest trap.
std::uint32_t trace[trace_limit];
std::uint32_t trace_length;

std::uint32_t last_error;
platform::exception_filter installed_filter;

platform::frame_cursor frame_at(std::uint32_t index) {
    return {trace[index], index, index + 1 < trace_length ? 1u : 0u, 0};
}

// The exception of the same meaning as a trap of `kind`.
std::uint32_t exception_of(std::uint32_t kind) {
    switch (kind) {
    case wasm_host::trap_divide_by_zero:
        return platform::status_integer_divide_by_zero;
    case wasm_host::trap_integer_overflow:
        return platform::status_integer_overflow;
    case wasm_host::trap_out_of_bounds:
        return platform::status_access_violation;
    case wasm_host::trap_stack_exhausted:
        return platform::status_stack_overflow;
    default:
        return platform::status_assertion_failure;
    }
}

} // namespace

// Where the host puts a trap's trace before it calls `fault`.
extern "C" __attribute__((export_name("fault_trace"))) std::uint32_t* fault_trace() {
    return trace;
}

// Called by the host after a trap of `kind`, whose trace of `length` frames it
// has put in fault_trace. Returns only when no filter takes the fault over:
// the host then handles the trap as its own.
extern "C" __attribute__((export_name("fault"))) void fault(std::uint32_t kind,
                                                            std::uint32_t length) {
    if (installed_filter == nullptr || length == 0) {
        return;
    }
    trace_length = length < trace_limit ? length : trace_limit;
    platform::fault_record record{};
    record.code = exception_of(kind);
    record.at = frame_at(0);
    if (installed_filter(record) == platform::exception_continue_search) {
        return;
    }
    if (record.continue_at != nullptr) {
        record.continue_at();
    }
    // A fault resumed where it stood cannot be had after a trap: the engine
    // has left that code. The host handles it.
}

// The run's entry, exported to the host: the outermost frame of the module's
// code on every trace.
extern "C" __attribute__((export_name("start"), noinline)) void start_main() {
    game_main();
}

namespace platform {

handle get_std_handle(std_handle_id which) {
    return std_input_handle - which;
}

bool read_file(handle source, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& count) {
    count = 0;
    last_error = host_read(static_cast<std::int32_t>(source), buffer, size, &count);
    return last_error == 0;
}

bool write_file(handle target, const std::uint8_t* bytes, std::uint32_t size,
                std::uint32_t& written) {
    run_write_hook(target);
    written = 0;
    last_error = host_write(static_cast<std::int32_t>(target), bytes, size, &written);
    return last_error == 0;
}

std::uint32_t get_last_error() {
    return last_error;
}

// The host's terminal is no console of the system's: a short write is left
// as it is.
bool get_console_mode(handle) {
    return false;
}

std::uint32_t get_console_output_cp() {
    return 866;
}

void exit_process(std::uint32_t status) {
    host_exit(status);
    __builtin_unreachable();
}

// The trace ends at the module's outermost frame, so a step is the next
// frame of the trace, within the bounds the caller gives.
bool unwind_frame(frame_cursor& cursor, std::uintptr_t floor, std::uintptr_t top) {
    const std::uintptr_t next = cursor.sp + 1;
    if (next < floor || next >= top || next >= trace_length) {
        return false;
    }
    cursor = frame_at(static_cast<std::uint32_t>(next));
    return true;
}

// The trace begins in this routine, at its call of the host: the next frame
// is its caller's.
__attribute__((noinline)) void caller_position(frame_cursor& at) {
    trace_length = host_trace(trace, trace_limit);
    if (trace_length > trace_limit) {
        trace_length = trace_limit;
    }
    at = trace_length > 1 ? frame_at(1) : frame_cursor{};
}

void set_unhandled_exception_filter(exception_filter filter) {
    installed_filter = filter;
}

std::uintptr_t thread_stack_top() {
    return trace_length;
}

} // namespace platform
