// The platform calls over the Windows kernel services, one kernel32 call
// each, as the runtime expects them. The executable has no C run-time
// library: this file also holds its process entry and the two memory
// routines the compiler may call for block copies.
#include "platform.hpp"

#include "console/startup.hpp"

#include <cstddef>
#include <windows.h>

namespace platform {

handle get_std_handle(std_handle_id which) {
    return reinterpret_cast<handle>(GetStdHandle(static_cast<DWORD>(which)));
}

bool read_file(handle source, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& count) {
    DWORD got = 0;
    const BOOL ok = ReadFile(reinterpret_cast<HANDLE>(source), buffer, size, &got, nullptr);
    count = got;
    return ok != FALSE;
}

bool write_file(handle target, const std::uint8_t* bytes, std::uint32_t size,
                std::uint32_t& written) {
    DWORD put = 0;
    const BOOL ok = WriteFile(reinterpret_cast<HANDLE>(target), bytes, size, &put, nullptr);
    written = put;
    return ok != FALSE;
}

std::uint32_t get_last_error() {
    return GetLastError();
}

bool get_console_mode(handle target) {
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(target), &mode) != FALSE;
}

std::uint32_t get_console_output_cp() {
    return GetConsoleOutputCP();
}

void exit_process(std::uint32_t status) {
    ExitProcess(status);
}

// The thread information block, at gs:0 on 64-bit Windows, begins with the
// stack base: the highest address of the thread's stack.
std::uintptr_t thread_stack_top() {
    std::uintptr_t stack_base;
    asm("mov %%gs:%c1, %0" : "=r"(stack_base) : "i"(offsetof(NT_TIB, StackBase)));
    return stack_base;
}

// The compilers for 64-bit Windows do not keep a chain of frame pointers:
// the frame pointer may stand anywhere in the frame. A routine's way back to
// its caller is described by the image's own unwind tables instead (the
// exception directory, .pdata, and its unwind codes, .xdata), which are read
// here directly, with no call into the system.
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
    if (!in_image) {
        return false;
    }
    // A routine without an entry is a leaf: its return address is on top.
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
    cursor = {return_address, sp + 8, fp};
    return true;
}

namespace {

exception_filter installed_filter;

// The thread raises a converted fault here, so that a stack overflow, which
// leaves the thread's own stack all but used up, still gets its report.
alignas(16) std::uint8_t fault_stack[64 * 1024];

// An instruction of the prefetch family: 0F 18 (PREFETCHh) or 0F 0D
// (PREFETCH, PREFETCHW), after any prefixes.
bool is_prefetch(const std::uint8_t* instruction) {
    int at = 0;
    while (at < 4 &&
           (instruction[at] == 0x26 || instruction[at] == 0x2E || instruction[at] == 0x36 ||
            instruction[at] == 0x3E || instruction[at] == 0x64 || instruction[at] == 0x65 ||
            instruction[at] == 0x66 || instruction[at] == 0x67 ||
            (instruction[at] & 0xF0) == 0x40)) {
        ++at;
    }
    return instruction[at] == 0x0F && (instruction[at + 1] == 0x18 || instruction[at + 1] == 0x0D);
}

LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
    if (installed_filter == nullptr) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    CONTEXT& context = *exception->ContextRecord;
    fault_record fault{};
    fault.code = record.ExceptionCode;
    fault.at = {reinterpret_cast<std::uintptr_t>(record.ExceptionAddress), context.Rsp,
                context.Rbp};
    // The faulting instruction was fetched, so its bytes can be read; an
    // execute fault (information 8) has no instruction to look at.
    fault.prefetch = record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION &&
                     record.NumberParameters >= 1 && record.ExceptionInformation[0] != 8 &&
                     is_prefetch(static_cast<const std::uint8_t*>(record.ExceptionAddress));
    if (installed_filter(fault) == exception_continue_search) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    if (fault.continue_at != nullptr) {
        // As if fault.continue_at had just been called on the fault stack.
        context.Rip = reinterpret_cast<DWORD64>(fault.continue_at);
        context.Rsp = reinterpret_cast<DWORD64>(fault_stack + sizeof fault_stack) - 8;
    }
    return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace

void set_unhandled_exception_filter(exception_filter filter) {
    installed_filter = filter;
    SetUnhandledExceptionFilter(filter != nullptr ? on_exception : nullptr);
}

} // namespace platform

// Block copies and clears that the compiler emits as calls. Written with the
// string instructions so that the compiler cannot turn them back into calls
// to themselves.
extern "C" void* memcpy(void* target, const void* source, std::size_t count) {
    void* start = target;
    asm volatile("rep movsb" : "+D"(target), "+S"(source), "+c"(count) : : "memory");
    return start;
}

extern "C" void* memset(void* target, int value, std::size_t count) {
    void* start = target;
    asm volatile("rep stosb" : "+D"(target), "+c"(count) : "a"(value) : "memory");
    return start;
}

// The process entry of a console-subsystem program with no C run-time
// library. The stack is aligned here, since the caller's alignment is not
// the one the compiler assumes for an ordinary function.
extern "C" __attribute__((force_align_arg_pointer)) void entry() {
    console::start_program();
}
