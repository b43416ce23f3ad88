// Test-only: a routine that the fault program's platform layer calls before
// every write, so that a test can fault while a report is being written. The
// game's own build has no such routine, and the call is empty there.
#pragma once

#include "platform/platform.hpp"

namespace platform {

#if defined(TYRYMBUM_WRITE_HOOK)
inline void (*before_write)(handle target);

inline void run_write_hook(handle target) {
    if (before_write != nullptr) {
        before_write(target);
    }
}
#else
inline void run_write_hook(handle) {}
#endif

} // namespace platform
