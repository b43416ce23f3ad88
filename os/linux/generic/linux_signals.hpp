// The kernel's signal types and constants of a processor whose Linux lays
// them out as most do: all of os/linux/kernel_signals.hpp, with the
// restorer's place in the sigaction. (On the include path after the
// processor's folder: a processor's own linux_signals.hpp takes its place.)
#pragma once

#include "os/linux/kernel_signals.hpp"

namespace platform::linux_signals {

using namespace kernel_signals;

using action = action_with_restorer;

} // namespace platform::linux_signals
