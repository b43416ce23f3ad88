// Linux on 32-bit ARM: a faulting thread's registers in its ucontext_t (the
// frame pointer is r11, the link register lr). The program's own entry is in
// linux_entry.cpp, its system calls in linux_calls.hpp.
#include "os/linux/pair.hpp"

#include <ucontext.h>

namespace platform::processor {

namespace {

// The bits of the saved status register that say the thread runs Thumb code
// (T) and where it stands in an If-Then block (IT): a routine of this program
// is entered in ARM state, outside any such block, wherever the fault was.
constexpr unsigned long thumb_and_if_then_state = 0x0600FC20;

} // namespace

frame_cursor fault_position(const void* context) {
    const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
    return {registers.arm_pc, registers.arm_sp, registers.arm_fp, registers.arm_lr};
}

void set_position(void* context, const frame_cursor& position) {
    mcontext_t& registers = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.arm_pc = position.pc;
    registers.arm_sp = position.sp;
    registers.arm_fp = position.fp;
    registers.arm_lr = position.link;
    registers.arm_cpsr &= ~thumb_and_if_then_state;
}

} // namespace platform::processor
