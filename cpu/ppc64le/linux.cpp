// Linux on 64-bit POWER: a faulting thread's registers in its ucontext_t.
// The program's own entry is in linux_entry.cpp, its system calls in
// linux_calls.hpp.
#include "os/linux/pair.hpp"

#include <ucontext.h>

namespace platform::processor {

namespace {

// Places in the saved general registers, as the kernel's pt_regs lays them
// out: r1 is the stack pointer, r12 holds a routine's address at its global
// entry point, r31 is the frame pointer; then the instruction address and the
// link register.
constexpr int stack_pointer = 1;
constexpr int entry_address = 12;
constexpr int frame_pointer = 31;
constexpr int instruction_address = 32;
constexpr int link_register = 36;

} // namespace

frame_cursor fault_position(const void* context) {
    const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
    return {registers.gp_regs[instruction_address], registers.gp_regs[stack_pointer],
            registers.gp_regs[frame_pointer], registers.gp_regs[link_register]};
}

// A routine is entered at its global entry point, which finds the TOC
// pointer from its own address in r12.
void set_position(void* context, const frame_cursor& position) {
    mcontext_t& registers = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.gp_regs[instruction_address] = position.pc;
    registers.gp_regs[entry_address] = position.pc;
    registers.gp_regs[stack_pointer] = position.sp;
    registers.gp_regs[frame_pointer] = position.fp;
    registers.gp_regs[link_register] = position.link;
}

} // namespace platform::processor
