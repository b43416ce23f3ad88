// The block copies and clears that the compiler emits as calls, for a
// program with no C library. This file is built so that the compiler does
// not turn these loops back into calls to themselves. They are leaves that
// take no frame, also where the build has every routine call a profiling
// hook to keep its frame record: one of them that a routine calls at a
// stack overflow stores nothing on the stack, and the fault is the caller's.
#include <cstddef>

extern "C" [[gnu::used, gnu::no_instrument_function]] void* memcpy(void* target, const void* source,
                                                                   std::size_t count) {
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = from[i];
    }
    return target;
}

extern "C" [[gnu::used, gnu::no_instrument_function]] void*
memmove(void* target, const void* source, std::size_t count) {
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

extern "C" [[gnu::used, gnu::no_instrument_function]] void* memset(void* target, int value,
                                                                   std::size_t count) {
    auto* to = static_cast<unsigned char*>(target);
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = static_cast<unsigned char>(value);
    }
    return target;
}
