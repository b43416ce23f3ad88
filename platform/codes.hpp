// The Windows codes the runtime speaks in, on every platform: the error codes
// of a failed read or write, and the exception codes of a fault. Other
// platforms translate their own causes into these once, at the boundary.
#pragma once

#include <cstdint>

namespace platform {

enum error_code : std::uint32_t {
    error_invalid_function = 1,
    error_file_not_found = 2,
    error_path_not_found = 3,
    error_access_denied = 5,
    error_invalid_handle = 6,
    error_not_enough_memory = 8,
    error_write_protect = 19,
    error_not_ready = 21,
    error_gen_failure = 31,
    error_sharing_violation = 32,
    error_invalid_parameter = 87,
    error_broken_pipe = 109,
    error_disk_full = 112,
    error_dir_not_empty = 145,
    error_already_exists = 183,
    error_filename_exced_range = 206,
};

enum exception_code : std::uint32_t {
    status_breakpoint = 0x80000003,
    status_access_violation = 0xC0000005,
    status_invalid_system_service = 0xC000001C,
    status_illegal_instruction = 0xC000001D,
    status_array_bounds_exceeded = 0xC000008C,
    status_float_denormal_operand = 0xC000008D,
    status_float_divide_by_zero = 0xC000008E,
    status_float_inexact_result = 0xC000008F,
    status_float_invalid_operation = 0xC0000090,
    status_float_overflow = 0xC0000091,
    status_float_stack_check = 0xC0000092,
    status_float_underflow = 0xC0000093,
    status_integer_divide_by_zero = 0xC0000094,
    status_integer_overflow = 0xC0000095,
    status_privileged_instruction = 0xC0000096,
    status_stack_overflow = 0xC00000FD,
    status_control_c_exit = 0xC000013A,
    status_assertion_failure = 0xC0000420,
};

} // namespace platform
