#include "fault_handler.hpp"

#include "run_error.hpp"

namespace console {

namespace {

struct fault_row {
    std::uint32_t exception_code;
    std::uint16_t error_number;
};

constexpr fault_row fault_table[] = {
    {0xC0000094, 200}, // STATUS_INTEGER_DIVIDE_BY_ZERO
    {0xC000008E, 200}, // STATUS_FLOAT_DIVIDE_BY_ZERO
    {0xC000008C, 201}, // STATUS_ARRAY_BOUNDS_EXCEEDED
    {0xC00000FD, 202}, // STATUS_STACK_OVERFLOW
    {0xC0000091, 205}, // STATUS_FLOAT_OVERFLOW
    {0xC000008D, 206}, // STATUS_FLOAT_DENORMAL_OPERAND
    {0xC0000093, 206}, // STATUS_FLOAT_UNDERFLOW
    {0xC000008F, 207}, // STATUS_FLOAT_INEXACT_RESULT
    {0xC0000090, 207}, // STATUS_FLOAT_INVALID_OPERATION
    {0xC0000092, 207}, // STATUS_FLOAT_STACK_CHECK
    {0xC0000095, 215}, // STATUS_INTEGER_OVERFLOW
    {0xC0000005, 216}, // STATUS_ACCESS_VIOLATION
    {0xC000001D, 216}, // STATUS_ILLEGAL_INSTRUCTION
    {0xC000013A, 217}, // STATUS_CONTROL_C_EXIT
    {0xC0000096, 218}, // STATUS_PRIVILEGED_INSTRUCTION
};

constexpr std::uint32_t access_violation = 0xC0000005;
constexpr std::uint8_t waiting_limit = 16;

// Faults taken over and not yet raised. Raising never returns, so the count
// only grows while faults keep arriving during the raise itself.
std::uint8_t faults_waiting;
std::uint16_t fault_number;
platform::frame_cursor fault_at;

void raise_waiting_fault() {
    raise_error(fault_number, fault_at);
}

} // namespace

std::uint16_t fault_error_number(std::uint32_t exception_code) {
    for (const fault_row& row : fault_table) {
        if (row.exception_code == exception_code) {
            return row.error_number;
        }
    }
    return (exception_code & 0xC0000000) == 0xC0000000 ? 217 : 255;
}

platform::filter_result fault_handler(platform::fault_record& fault) {
    if (fault.code == access_violation && fault.prefetch) {
        fault.continue_at = nullptr;
        return platform::exception_continue_execution;
    }
    if (faults_waiting >= waiting_limit) {
        return platform::exception_continue_search;
    }
    ++faults_waiting;
    fault_number = fault_error_number(fault.code);
    fault_at = fault.at;
    fault.continue_at = raise_waiting_fault;
    return platform::exception_continue_execution;
}

} // namespace console
