// Linux on IBM Z: a faulting thread's registers in its ucontext_t (the
// instruction address in the program status word, the stack pointer r15,
// the frame pointer r11, the return address r14). The program's own entry is
// in linux_entry.cpp, its system calls in linux_calls.hpp.
#include "os/linux/pair.hpp"

#include <ucontext.h>

namespace platform::processor {

namespace {

constexpr int frame_pointer = 11;
constexpr int link_register = 14;
constexpr int stack_pointer = 15;

} // namespace

frame_cursor fault_position(const void* context) {
    const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
    return {registers.psw.addr, registers.gregs[stack_pointer], registers.gregs[frame_pointer],
            registers.gregs[link_register]};
}

void set_position(void* context, const frame_cursor& position) {
    mcontext_t& registers = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.psw.addr = position.pc;
    registers.gregs[stack_pointer] = position.sp;
    registers.gregs[frame_pointer] = position.fp;
    registers.gregs[link_register] = position.link;
}

} // namespace platform::processor
