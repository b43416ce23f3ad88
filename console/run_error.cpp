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
std::uint32_t exit_status;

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

void write_report() {
    write_text(std_error, ascii("Runtime error "));
    write_unsigned(std_error, error_number);
    write_text(std_error, ascii(" at $"));
    write_address(error_address);
    end_line(std_error);
    write_text(std_error, ascii("  $"));
    write_address(error_address);
    end_line(std_error);
    end_line(std_error);
}

[[noreturn]] void raise_error(std::uint16_t number, std::uintptr_t address) {
    error_number = number;
    error_address = address;
    halt_process(number);
}

} // namespace

void init_runtime() {
    bind_standard_streams();
    error_number = 0;
    error_address = 0;
    exit_status = 0;
    input_exhausted = false;
    io_result = 0;
}

__attribute__((noinline)) void check_io() {
    if (io_result == 0) {
        return;
    }
    const std::uint16_t number = io_result;
    io_result = 0;
    raise_error(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}

__attribute__((noinline)) void run_error(std::uint16_t number) {
    raise_error(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}

void halt_process(std::uint32_t status) {
    exit_status = status;
    if (error_address != 0) {
        write_report();
    }
    flush_standard_streams();
    platform::exit_process(exit_status);
}

} // namespace console
