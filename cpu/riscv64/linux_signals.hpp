// Linux on 64-bit RISC-V: the generic signal types, but its kernel returns
// from a handler through its own routine, and the sigaction has no
// restorer's place.
#pragma once

#include "os/linux/kernel_signals.hpp"

namespace platform::linux_signals {

using namespace kernel_signals;

using action = action_without_restorer;

} // namespace platform::linux_signals
