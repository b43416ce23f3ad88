// Linux on 64-bit ARM: a faulting thread's registers in its ucontext_t (the
// frame pointer is x29, the link register x30). The program's own entry is
// in linux_entry.cpp, its system calls in linux_calls.hpp.
#include "os/linux/pair.hpp"

#include <ucontext.h>

namespace platform::processor {

namespace {

constexpr int frame_pointer = 29;
constexpr int link_register = 30;

} // namespace

frame_cursor fault_position(const void* context) {
    const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
    return {registers.pc, registers.sp, registers.regs[frame_pointer],
            registers.regs[link_register]};
}

void set_position(void* context, const frame_cursor& position) {
    mcontext_t& registers = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.pc = position.pc;
    registers.sp = position.sp;
    registers.regs[frame_pointer] = position.fp;
    registers.regs[link_register] = position.link;
}

} // namespace platform::processor
