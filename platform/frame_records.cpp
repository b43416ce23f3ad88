// The frame walk over frame records, for code that keeps a chain of them
// (POSIX builds and 32-bit Windows, all built with frame pointers): the
// caller's frame pointer, then the return address, where the processor keeps
// them beside the frame pointer; or the frame link alone, the back chain to
// the caller's frame, where the processor saves a routine's return address
// in its caller's frame (the frame pointer is then the stack pointer).
#include "platform/platform.hpp"
#include "platform/processor.hpp"

namespace platform {

// The walk reads a record as the processor's description
// (cpu/<processor>/processor.cmake) places it: the caller's frame link, and
// the return address one word above it, in the same record; or, where the
// return address is saved in the caller's frame, that many bytes above the
// link.
constexpr bool return_address_in_caller_frame = TYRYMBUM_RETURN_ADDRESS_IN_CALLER_FRAME != 0;
constexpr std::uintptr_t return_address_above_link =
    return_address_in_caller_frame ? TYRYMBUM_RETURN_ADDRESS_OFFSET : 0;
static_assert(return_address_in_caller_frame ||
                  TYRYMBUM_RETURN_ADDRESS_OFFSET ==
                      TYRYMBUM_FRAME_LINK_OFFSET + static_cast<long>(sizeof(std::uintptr_t)),
              "a return address in the frame record lies one word above the frame link");
static_assert(!return_address_in_caller_frame || TYRYMBUM_RETURN_ADDRESS_OFFSET > 0,
              "a return address in the caller's frame lies above its link");

// The frame link's place from the frame pointer, from the description's
// processor_frame_link_offset.
const std::uintptr_t processor::frame_record_below_fp =
    static_cast<std::uintptr_t>(-(TYRYMBUM_FRAME_LINK_OFFSET));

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
    // The record (the link, with the return address or alone), and the
    // caller's stack pointer just above it.
    constexpr std::uintptr_t record_size = return_address_in_caller_frame ? word : 2 * word;
    const std::uintptr_t frame = cursor.fp - processor::frame_record_below_fp;
    if (cursor.fp < processor::frame_record_below_fp || frame < cursor.sp || frame < floor ||
        frame >= top || top - frame < record_size || frame % word != 0) {
        return false;
    }
    const auto* record = reinterpret_cast<const std::uintptr_t*>(frame);
    if constexpr (return_address_in_caller_frame) {
        // The link is the caller's stack pointer, and its frame pointer; it
        // lies above this frame, so that a link that loops ends the walk, and
        // the outermost frame links to 0.
        const std::uintptr_t link = record[0];
        if (link <= frame || link >= top || top - link < return_address_above_link + word ||
            link % word != 0) {
            return false;
        }
        cursor = {*reinterpret_cast<const std::uintptr_t*>(link + return_address_above_link), link,
                  link, 0};
        return true;
    }
    cursor = {record[1], frame + 2 * word, record[0], 0};
    return true;
}

} // namespace platform
