// The frame walk over frame records, for code that keeps a chain of them
// (POSIX builds and 32-bit Windows, all built with frame pointers): the
// caller's frame pointer, then the return address, where the processor keeps
// them beside the frame pointer.
#include "platform/platform.hpp"
#include "platform/processor.hpp"

namespace platform {

// The walk reads a record as the processor's description
// (cpu/<processor>/processor.cmake) places it: the caller's frame link, and
// the return address one word above it, in the same record.
static_assert(TYRYMBUM_RETURN_ADDRESS_OFFSET ==
                      TYRYMBUM_FRAME_LINK_OFFSET + static_cast<long>(sizeof(std::uintptr_t)) &&
                  TYRYMBUM_RETURN_ADDRESS_IN_CALLER_FRAME == 0,
              "the frame walk knows no return address apart from its frame link");

bool unwind_frame(frame_cursor& cursor, std::uintptr_t floor, std::uintptr_t top) {
    constexpr std::uintptr_t word = sizeof(std::uintptr_t);
    if (cursor.pc == 0) {
        // A call through a null pointer: the return address is where the
        // call left it, in the link register or on top of the stack.
        if (!processor::calls_push_return_address) {
            cursor.pc = cursor.link;
            cursor.link = 0;
            return cursor.pc != 0;
        }
        const std::uintptr_t at = cursor.sp;
        if (at < floor || at >= top || top - at < word || at % word != 0) {
            return false;
        }
        cursor.pc = *reinterpret_cast<const std::uintptr_t*>(at);
        cursor.sp = at + word;
        return true;
    }
    // The record, and the caller's stack pointer just above it.
    const std::uintptr_t frame = cursor.fp - processor::frame_record_below_fp;
    if (cursor.fp < processor::frame_record_below_fp || frame < cursor.sp || frame < floor ||
        frame >= top || top - frame < 2 * word || frame % word != 0) {
        return false;
    }
    const auto* record = reinterpret_cast<const std::uintptr_t*>(frame);
    cursor = {record[1], frame + 2 * word, record[0], 0};
    return true;
}

} // namespace platform
