// What the processors whose calls leave the return address in a link register
// share (aarch64.cpp, riscv64.cpp): a routine is entered with that register
// 0 on a stack aligned to 16 bytes, the breakpoint instruction (brk, ebreak)
// stops at its own address, and no prefetch faults.
#include "platform/processor.hpp"

namespace platform::processor {

frame_cursor entry_position(void (*routine)(), std::uintptr_t stack) {
    return {reinterpret_cast<std::uintptr_t>(routine), stack & ~std::uintptr_t{15}, 0, 0};
}

const bool calls_push_return_address = false;

std::uintptr_t breakpoint_address(std::uintptr_t reported) {
    return reported;
}

bool is_prefetch(const std::uint8_t*) {
    return false;
}

} // namespace platform::processor
