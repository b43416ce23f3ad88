// Test-only: a routine that the fault program's platform layer calls before
// every write, so that a test can fault while a report is being written. The
// game's own build has no such call.
#pragma once

#include "platform.hpp"

namespace platform {

extern void (*before_write)(handle target);

} // namespace platform
