// Linux on 64-bit RISC-V: a faulting thread's registers in its ucontext_t
// (the frame pointer is s0, the link register ra). The program's own entry
// is in linux_entry.cpp, its system calls in linux_calls.hpp.
#include "os/linux/pair.hpp"

#include <ucontext.h>

namespace platform::processor {

frame_cursor fault_position(const void* context) {
    const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
    return {registers.__gregs[REG_PC], registers.__gregs[REG_SP], registers.__gregs[REG_S0],
            registers.__gregs[REG_RA]};
}

void set_position(void* context, const frame_cursor& position) {
    mcontext_t& registers = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.__gregs[REG_PC] = position.pc;
    registers.__gregs[REG_SP] = position.sp;
    registers.__gregs[REG_S0] = position.fp;
    registers.__gregs[REG_RA] = position.link;
}

} // namespace platform::processor
