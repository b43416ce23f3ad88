#include "run_error.hpp"

#include "output.hpp"
#include "text_stream.hpp"

#include <cstddef>

namespace console {

namespace {

// The error record. Whether an error was raised is what makes the exit
// sequence write the report, whatever its address: a fault at address 0 (a
// call through a null pointer) is reported like any other. error_frame is
// where the detecting routine stood.
bool error_raised;
std::uint16_t error_number;
std::uintptr_t error_address;
platform::frame_cursor error_frame;
std::uint32_t exit_status;

// The walk writes at most frame_line_limit + 1 frame lines.
constexpr std::uint8_t frame_line_limit = 8;

template <std::size_t N>
message_text ascii(const char (&text)[N]) {
    static_assert(N - 1 <= 255);
    return {reinterpret_cast<const std::uint8_t*>(text), N - 1};
}

// A code address in upper-case hexadecimal at the full width of an address.
void write_address(std::uintptr_t address) {
    constexpr std::uint8_t width = sizeof(std::uintptr_t) * 2;
    std::uint8_t digits[width];
    for (std::uint8_t i = width; i-- > 0;) {
        digits[i] = static_cast<std::uint8_t>("0123456789ABCDEF"[address & 0xF]);
        address >>= 4;
    }
    write_text(std_error, {digits, width});
}

void write_address_line(std::uintptr_t address) {
    write_text(std_error, ascii("  $"));
    write_address(address);
    end_line(std_error);
}

// Names the routines from the detecting one outward, one line each, until the
// return into the start-up code (main was called with a zero frame pointer)
// or the line limit. The platform reads a frame only where it lies on the
// stack above the last one, so a corrupt chain ends the walk, never faults.
void walk_frames() {
    const std::uintptr_t floor = error_frame.sp;
    const std::uintptr_t top = platform::thread_stack_top();
    platform::frame_cursor cursor = error_frame;
    std::uint8_t count = 0;
    while (platform::unwind_frame(cursor, floor, top) && cursor.pc != 0) {
        write_address_line(cursor.pc);
        if (cursor.fp == 0) {
            return;
        }
        if (++count > frame_line_limit) {
            return;
        }
    }
}

// Every line is one write, since std_error hands over each line at its end.
// Once a line fails, io_result holds 101 and the rest is skipped. A fault
// while a report is written raises its own error before the write took the
// line, which is still pending: it goes out first, whole, so that no line of
// this report shares the buffer with it and none is cut at the buffer's end.
void write_report() {
    flush_stream(std_error);
    write_text(std_error, ascii("Runtime error "));
    write_unsigned(std_error, error_number);
    write_text(std_error, ascii(" at $"));
    write_address(error_address);
    end_line(std_error);
    write_address_line(error_address);
    walk_frames();
    end_line(std_error);
}

// The raising routine's caller is the detecting routine: one step out gives
// the code address just after the call that raised the error.
[[noreturn]] void raise_in_caller(std::uint16_t number, platform::frame_cursor raising) {
    if (!platform::unwind_frame(raising, raising.sp, platform::thread_stack_top())) {
        raising.fp = 0; // then the report names the raising routine itself
    }
    raise_error(number, raising);
}

} // namespace

void clear_error_record() {
    error_raised = false;
    error_number = 0;
    error_address = 0;
    error_frame = {};
    exit_status = 0;
}

void raise_error(std::uint16_t number, const platform::frame_cursor& at) {
    error_raised = true;
    error_number = number;
    error_address = at.pc;
    error_frame = at;
    halt_process(number);
}

// The pending code is taken only after the position: the common case, no
// error, then keeps nothing aside and needs no frame of its own.
__attribute__((noinline, hot)) void check_io() {
    if (io_result == 0) [[likely]] {
        return;
    }
    platform::frame_cursor here;
    platform::caller_position(here);
    const std::uint16_t number = io_result;
    io_result = 0;
    raise_in_caller(number, here);
}

// Its callers must not learn from its body that it never returns, as g++'s
// analysis across routines would: a call to it could then be the last
// instruction of its caller, and the return address that the report gives
// would lie past that routine, on no source line. (clang draws no such
// conclusion across a call that is not inlined.)
#if defined(__clang__)
#define TYRYMBUM_OPAQUE_TO_CALLERS gnu::noinline
#else
#define TYRYMBUM_OPAQUE_TO_CALLERS gnu::noipa
#endif

[[TYRYMBUM_OPAQUE_TO_CALLERS]] void run_error(std::uint16_t number) {
    platform::frame_cursor here;
    platform::caller_position(here);
    raise_in_caller(number, here);
}

void halt_process(std::uint32_t status) {
    exit_status = status;
    if (error_raised) {
        write_report();
    }
    flush_standard_streams();
    platform::set_unhandled_exception_filter(nullptr);
    platform::exit_process(exit_status);
}

} // namespace console
