#include "fault_handler.hpp"

#include "run_error.hpp"

namespace console {

namespace {

// Packed: every run-time error number of a fault fits a byte, and the table
// takes five bytes a row.
struct [[gnu::packed]] fault_row {
    std::uint32_t exception_code;
    std::uint8_t error_number;
};

constexpr fault_row fault_table[] = {
    {platform::status_integer_divide_by_zero, 200},  {platform::status_float_divide_by_zero, 200},
    {platform::status_array_bounds_exceeded, 201},   {platform::status_stack_overflow, 202},
    {platform::status_float_overflow, 205},          {platform::status_float_denormal_operand, 206},
    {platform::status_float_underflow, 206},         {platform::status_float_inexact_result, 207},
    {platform::status_float_invalid_operation, 207}, {platform::status_float_stack_check, 207},
    {platform::status_integer_overflow, 215},        {platform::status_access_violation, 216},
    {platform::status_illegal_instruction, 216},     {platform::status_control_c_exit, 217},
    {platform::status_privileged_instruction, 218},
};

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
    if (fault.code == platform::status_access_violation && fault.prefetch) {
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
