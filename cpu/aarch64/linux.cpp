// Linux on 64-bit ARM: a faulting thread's registers in its ucontext_t (the
// frame pointer is x29, the link register x30), and the write system call
// made inline.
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

long system_write(handle target, const std::uint8_t* bytes, std::uint32_t count) {
    register long number asm("x8") = 64; // the number of the write system call
    register long result asm("x0") = target;
    register const std::uint8_t* from asm("x1") = bytes;
    register long size asm("x2") = count;
    asm volatile("svc #0" : "+r"(result) : "r"(number), "r"(from), "r"(size) : "memory");
    return result;
}

} // namespace platform::processor
