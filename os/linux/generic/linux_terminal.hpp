// The kernel's terminal settings, flags, keys and requests of a processor
// whose Linux lays them out as most do: all of os/linux/kernel_terminal.hpp.
// (On the include path after the processor's folder: a processor's own
// linux_terminal.hpp takes its place.)
#pragma once

#include "os/linux/kernel_terminal.hpp"

namespace platform::linux_terminal {

using namespace kernel_terminal;

} // namespace platform::linux_terminal
