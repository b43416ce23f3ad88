// The block copies and clears that the compiler emits as calls, for a
// program with no C library: the Windows game and the Linux game with its
// own entry. This file is built so that the compiler does not turn these
// loops back into calls to themselves. They are leaves that take no frame,
// also where the build has every routine call a profiling hook to keep its
// frame record: one of them that a routine calls at a stack overflow stores
// nothing on the stack, and the fault is the caller's.
#include <cstddef>

// Kept, and seen from outside the unit also where the Windows game is
// compiled as one whole program.
#if defined(__clang__)
#define BLOCK_ROUTINE gnu::used, gnu::no_instrument_function
#else
#define BLOCK_ROUTINE gnu::used, gnu::externally_visible, gnu::no_instrument_function
#endif

extern "C" [[BLOCK_ROUTINE]] void* memcpy(void* target, const void* source, std::size_t count) {
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = from[i];
    }
    return target;
}

extern "C" [[BLOCK_ROUTINE]] void* memmove(void* target, const void* source, std::size_t count) {
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    if (to < from) {
        for (std::size_t i = 0; i < count; ++i) {
            to[i] = from[i];
        }
    } else {
        for (std::size_t i = count; i > 0; --i) {
            to[i - 1] = from[i - 1];
        }
    }
    return target;
}

extern "C" [[BLOCK_ROUTINE]] void* memset(void* target, int value, std::size_t count) {
    auto* to = static_cast<unsigned char*>(target);
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = static_cast<unsigned char>(value);
    }
    return target;
}
