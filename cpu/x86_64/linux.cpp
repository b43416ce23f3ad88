// Linux on x86-64: a faulting thread's registers in its ucontext_t. The
// program's own entry is in linux_entry.cpp, its system calls in
// linux_calls.hpp.
#include "os/linux/pair.hpp"

#include <ucontext.h>

namespace platform::processor {

frame_cursor fault_position(const void* context) {
    const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
    return {static_cast<std::uintptr_t>(registers.gregs[REG_RIP]),
            static_cast<std::uintptr_t>(registers.gregs[REG_RSP]),
            static_cast<std::uintptr_t>(registers.gregs[REG_RBP]), 0};
}

void set_position(void* context, const frame_cursor& position) {
    mcontext_t& registers = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.gregs[REG_RIP] = static_cast<greg_t>(position.pc);
    registers.gregs[REG_RSP] = static_cast<greg_t>(position.sp);
    registers.gregs[REG_RBP] = static_cast<greg_t>(position.fp);
}

} // namespace platform::processor
