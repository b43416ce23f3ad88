// Linux on 32-bit x86: a faulting thread's registers in its ucontext_t, and
// the C library's write, which enters the kernel by the fastest way this
// processor offers (the kernel's own entry routine), rather than the slow
// interrupt that an inline system call would take.
#include "os/linux/pair.hpp"

#include <cerrno>
#include <ucontext.h>
#include <unistd.h>

namespace platform::processor {

frame_cursor fault_position(const void* context) {
    const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
    return {static_cast<std::uintptr_t>(registers.gregs[REG_EIP]),
            static_cast<std::uintptr_t>(registers.gregs[REG_ESP]),
            static_cast<std::uintptr_t>(registers.gregs[REG_EBP]), 0};
}

void set_position(void* context, const frame_cursor& position) {
    mcontext_t& registers = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.gregs[REG_EIP] = static_cast<greg_t>(position.pc);
    registers.gregs[REG_ESP] = static_cast<greg_t>(position.sp);
    registers.gregs[REG_EBP] = static_cast<greg_t>(position.fp);
}

long system_write(handle target, const std::uint8_t* bytes, std::uint32_t count) {
    const ssize_t result = write(static_cast<int>(target), bytes, count);
    return result < 0 ? -errno : result;
}

} // namespace platform::processor
