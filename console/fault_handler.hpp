// Processor and OS faults turned into run-time errors.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>

namespace console {

// The run-time error number for a Windows exception code.
std::uint16_t fault_error_number(std::uint32_t exception_code);

// The filter the start-up code installs. It takes a fault over and sends the
// thread on to raise its run-time error at the faulting instruction; it
// leaves a fault to the platform when 16 are already waiting to be raised.
platform::filter_result fault_handler(platform::fault_record& fault);

} // namespace console
