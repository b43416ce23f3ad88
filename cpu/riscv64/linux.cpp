// Linux on 64-bit RISC-V: a faulting thread's registers in its ucontext_t
// (the frame pointer is s0, the link register ra), and the write system call
// made inline.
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

long system_write(handle target, const std::uint8_t* bytes, std::uint32_t count) {
    register long number asm("a7") = 64; // the number of the write system call
    register long result asm("a0") = target;
    register const std::uint8_t* from asm("a1") = bytes;
    register long size asm("a2") = count;
    asm volatile("ecall" : "+r"(result) : "r"(number), "r"(from), "r"(size) : "memory");
    return result;
}

} // namespace platform::processor
