// Linux on 64-bit ARM: the generic table's system call numbers and the svc
// instruction (number in x8, arguments from x0, the result in x0).
#pragma once

#include "os/linux/register_calls.hpp"

#include "os/linux/generic_calls.hpp"

namespace platform::linux_calls {

TYRYMBUM_REGISTER_SYSTEM_CALLS("svc #0", "x8", "x0", "x1", "x2", "x3")

} // namespace platform::linux_calls
