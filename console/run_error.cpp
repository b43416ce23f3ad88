#include "run_error.hpp"

#include "input.hpp"
#include "output.hpp"
#include "text_stream.hpp"

#include <cstddef>

namespace console {

namespace {

// The error record. A non-zero error_address is what makes the exit sequence
// write the report.
std::uint16_t error_number;
std::uintptr_t error_address;
std::uintptr_t error_frame;
std::uintptr_t error_stack_floor;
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

// Follows the frame-pointer chain outward from error_frame. Each record holds
// the link to the caller's record and, after it, the return address into the
// caller. A record is read only when it lies wholly on the stack, between the
// floor and the top, so a corrupt chain ends the walk instead of faulting; a
// link must lead to a higher address, so a looping chain ends it too.
__attribute__((noinline)) void walk_frames() {
    const std::uintptr_t top = platform::thread_stack_top();
    std::uintptr_t previous = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::uintptr_t frame = error_frame;
    std::uint8_t count = 0;
    while (frame > previous && frame < top) {
        previous = frame;
        std::uintptr_t link = 0;
        std::uintptr_t return_address = 0;
        if (frame >= error_stack_floor && top - frame >= 2 * sizeof(std::uintptr_t) &&
            frame % alignof(std::uintptr_t) == 0) {
            const auto* record = reinterpret_cast<const std::uintptr_t*>(frame);
            link = record[0];
            return_address = record[1];
        }
        frame = link;
        if (return_address == 0) {
            return;
        }
        write_address_line(return_address);
        if (frame == 0) {
            return;
        }
        if (++count > frame_line_limit) {
            return;
        }
    }
}

// Every line is one write, since std_error hands over each line at its end.
// Once a line fails, io_result holds 101 and the rest is skipped.
void write_report() {
    write_text(std_error, ascii("Runtime error "));
    write_unsigned(std_error, error_number);
    write_text(std_error, ascii(" at $"));
    write_address(error_address);
    end_line(std_error);
    write_address_line(error_address);
    walk_frames();
    end_line(std_error);
}

std::uintptr_t caller_frame(void* own_frame) {
    return *static_cast<std::uintptr_t*>(own_frame);
}

} // namespace

void init_runtime() {
    bind_standard_streams();
    error_number = 0;
    error_address = 0;
    error_frame = 0;
    exit_status = 0;
    input_exhausted = false;
    io_result = 0;
}

void raise_error(std::uint16_t number, std::uintptr_t address, std::uintptr_t frame,
                 std::uintptr_t stack_floor) {
    error_number = number;
    error_address = address;
    error_frame = frame;
    error_stack_floor = stack_floor;
    halt_process(number);
}

// Both place the error in their caller: the address just after the call, and
// the caller's frame record, which this routine's own record links to.
__attribute__((noinline)) void check_io() {
    if (io_result == 0) {
        return;
    }
    const std::uint16_t number = io_result;
    io_result = 0;
    void* own_frame = __builtin_frame_address(0);
    raise_error(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)),
                caller_frame(own_frame), reinterpret_cast<std::uintptr_t>(own_frame));
}

__attribute__((noinline)) void run_error(std::uint16_t number) {
    void* own_frame = __builtin_frame_address(0);
    raise_error(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)),
                caller_frame(own_frame), reinterpret_cast<std::uintptr_t>(own_frame));
}

void halt_process(std::uint32_t status) {
    exit_status = status;
    if (error_address != 0) {
        write_report();
    }
    flush_standard_streams();
    platform::set_unhandled_exception_filter(nullptr);
    platform::exit_process(exit_status);
}

} // namespace console
