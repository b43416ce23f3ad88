// The frame walk of 64-bit Windows. Its compilers do not keep a chain of
// frame pointers: the frame pointer may stand anywhere in the frame. A
// routine's way back to its caller is described by the image's own unwind
// tables instead (the exception directory, .pdata, and its unwind codes,
// .xdata), which are read here directly, with no call into the system.
#include "platform/platform.hpp"

#include <cstddef>
#include <windows.h>

namespace platform {

namespace {

extern "C" IMAGE_DOS_HEADER __ImageBase;

constexpr std::uint8_t register_rbp = 5;

enum unwind_op : std::uint8_t {
    push_nonvolatile = 0,
    alloc_large = 1,
    alloc_small = 2,
    set_frame_pointer = 3,
    save_nonvolatile = 4,
    save_nonvolatile_far = 5,
    save_xmm128 = 8,
    save_xmm128_far = 9,
    push_machine_frame = 10,
};

constexpr std::uint8_t chained_info_flag = 0x4;

std::uintptr_t image_base() {
    return reinterpret_cast<std::uintptr_t>(&__ImageBase);
}

const IMAGE_RUNTIME_FUNCTION_ENTRY* function_entry(std::uintptr_t pc, bool& in_image) {
    const std::uintptr_t base = image_base();
    const auto& nt = *reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + __ImageBase.e_lfanew);
    in_image = pc >= base && pc - base < nt.OptionalHeader.SizeOfImage;
    const IMAGE_DATA_DIRECTORY& directory =
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXCEPTION];
    if (!in_image || directory.Size == 0) {
        return nullptr;
    }
    const auto* entries =
        reinterpret_cast<const IMAGE_RUNTIME_FUNCTION_ENTRY*>(base + directory.VirtualAddress);
    std::size_t low = 0;
    std::size_t high = directory.Size / sizeof *entries;
    const auto rva = static_cast<DWORD>(pc - base);
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (rva < entries[middle].BeginAddress) {
            high = middle;
        } else if (rva >= entries[middle].EndAddress) {
            low = middle + 1;
        } else {
            return &entries[middle];
        }
    }
    return nullptr;
}

// The stack, as far as an unwind step may read it.
struct stack_window {
    std::uintptr_t low;
    std::uintptr_t top;

    bool read(std::uintptr_t address, std::uintptr_t& value) const {
        if (address < low || address >= top || top - address < sizeof value ||
            address % alignof(std::uintptr_t) != 0) {
            return false;
        }
        value = *reinterpret_cast<const std::uintptr_t*>(address);
        return true;
    }
};

std::uint8_t slots_of(std::uint8_t op, std::uint8_t info) {
    switch (op) {
    case alloc_large:
        return info == 0 ? 2 : 3;
    case save_nonvolatile:
    case save_xmm128:
        return 2;
    case save_nonvolatile_far:
    case save_xmm128_far:
        return 3;
    default:
        return 1;
    }
}

// Undoes the prologue of one routine, as far as `offset` into it has run.
bool undo_prologue(const std::uint8_t* info, std::uint32_t offset, const stack_window& stack,
                   std::uintptr_t& sp, std::uintptr_t& fp) {
    const std::uint8_t count = info[2];
    const std::uint8_t frame_register = info[3] & 0x0F;
    const std::uint8_t frame_offset = info[3] >> 4;
    const std::uint8_t* codes = info + 4;
    auto slot = [codes](int i) {
        return static_cast<std::uint32_t>(codes[2 * i] | codes[2 * i + 1] << 8);
    };

    std::uintptr_t frame = sp;
    for (int i = 0; i < count; i += slots_of(codes[2 * i + 1] & 0x0F, codes[2 * i + 1] >> 4)) {
        if ((codes[2 * i + 1] & 0x0F) == set_frame_pointer && codes[2 * i] <= offset) {
            if (frame_register != register_rbp) {
                return false;
            }
            frame = fp - frame_offset * 16u;
        }
    }
    for (int i = 0; i < count;) {
        const std::uint8_t op = codes[2 * i + 1] & 0x0F;
        const std::uint8_t op_info = codes[2 * i + 1] >> 4;
        const int next = i + slots_of(op, op_info);
        if (codes[2 * i] > offset) {
            i = next;
            continue;
        }
        std::uintptr_t saved = 0;
        switch (op) {
        case push_nonvolatile:
            if (!stack.read(sp, saved)) {
                return false;
            }
            if (op_info == register_rbp) {
                fp = saved;
            }
            sp += 8;
            break;
        case alloc_large:
            sp += op_info == 0 ? slot(i + 1) * 8u : slot(i + 1) | slot(i + 2) << 16;
            break;
        case alloc_small:
            sp += op_info * 8u + 8;
            break;
        case set_frame_pointer:
            sp = frame;
            break;
        case save_nonvolatile:
        case save_nonvolatile_far: {
            const std::uint32_t at =
                op == save_nonvolatile ? slot(i + 1) * 8u : slot(i + 1) | slot(i + 2) << 16;
            if (op_info == register_rbp) {
                if (!stack.read(frame + at, saved)) {
                    return false;
                }
                fp = saved;
            }
            break;
        }
        case save_xmm128:
        case save_xmm128_far:
            break;
        default:
            return false;
        }
        i = next;
    }
    return true;
}

} // namespace

bool unwind_frame(frame_cursor& cursor, std::uintptr_t floor, std::uintptr_t top) {
    const stack_window stack{cursor.sp > floor ? cursor.sp : floor, top};
    std::uintptr_t sp = cursor.sp;
    std::uintptr_t fp = cursor.fp;
    bool in_image = false;
    const IMAGE_RUNTIME_FUNCTION_ENTRY* entry = function_entry(cursor.pc, in_image);
    // A routine without an entry is a leaf: its return address is on top. So
    // is a call through a null pointer; any other address outside the image
    // (inside the system's libraries) cannot be stepped.
    if (!in_image && cursor.pc != 0) {
        return false;
    }
    auto offset = static_cast<std::uint32_t>(cursor.pc - image_base());
    for (int depth = 0; entry != nullptr; ++depth) {
        const auto* info = reinterpret_cast<const std::uint8_t*>(image_base() + entry->UnwindData);
        if (depth > 8 || !undo_prologue(info, offset - entry->BeginAddress, stack, sp, fp)) {
            return false;
        }
        if ((info[0] >> 3 & chained_info_flag) == 0) {
            break;
        }
        // The rest of the prologue is described by the chained entry, and
        // all of it has run.
        const auto* chained = reinterpret_cast<const IMAGE_RUNTIME_FUNCTION_ENTRY*>(
            info + 4 + 2 * ((info[2] + 1) & ~1));
        // cppcheck-suppress nullPointerRedundantCheck ; an entry inside unwind data is never null
        offset = chained->EndAddress;
        entry = chained;
    }
    std::uintptr_t return_address = 0;
    if (!stack.read(sp, return_address)) {
        return false;
    }
    // (The link register is no part of this convention's calls.)
    cursor.pc = return_address;
    cursor.sp = sp + 8;
    cursor.fp = fp;
    return true;
}

} // namespace platform
