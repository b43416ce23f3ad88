// Windows on 32-bit x86: a faulting thread's registers in its CONTEXT, and
// the stack's top in the thread information block.
#include "os/windows/pair.hpp"
#include "platform/processor.hpp"

#include <cstddef>
#include <windows.h>

namespace platform {

namespace processor {

frame_cursor fault_position(const void* context) {
    const auto& registers = *static_cast<const CONTEXT*>(context);
    return {registers.Eip, registers.Esp, registers.Ebp, 0};
}

void set_position(void* context, const frame_cursor& position) {
    auto& registers = *static_cast<CONTEXT*>(context);
    registers.Eip = position.pc;
    registers.Esp = position.sp;
    registers.Ebp = position.fp;
}

void resume_as_called(void* context, void (*routine)()) {
    auto& registers = *static_cast<CONTEXT*>(context);
    auto* slot = reinterpret_cast<std::uintptr_t*>(registers.Esp);
    if (registers.Eip != 0) {
        *--slot = registers.Eip;
    } // else a call through a null pointer: its return address is on top
    registers.Eip = reinterpret_cast<DWORD>(routine);
    registers.Esp = reinterpret_cast<DWORD>(slot);
}

} // namespace processor

// The thread information block, at fs:0 on 32-bit Windows, holds the stack
// base: the highest address of the thread's stack.
std::uintptr_t thread_stack_top() {
    std::uintptr_t stack_base;
    asm("mov %%fs:%c1, %0" : "=r"(stack_base) : "i"(offsetof(NT_TIB, StackBase)));
    return stack_base;
}

} // namespace platform
