// Linux on 64-bit RISC-V: the generic table's system call numbers and the ecall
// instruction (number in a7, arguments from a0, the result in a0).
#pragma once

#include "os/linux/register_calls.hpp"

#include "os/linux/generic_calls.hpp"

namespace platform::linux_calls {

TYRYMBUM_REGISTER_SYSTEM_CALLS("ecall", "a7", "a0", "a1", "a2", "a3")

} // namespace platform::linux_calls
