// Windows on x86-64, whose calling convention is its own: the start-up
// trampoline with its unwind codes, where a routine stands (the argument in
// RCX), a faulting thread's registers in its CONTEXT, and the stack's top in
// the thread information block.
#include "os/windows/pair.hpp"
#include "platform/processor.hpp"

#include <cstddef>
#include <windows.h>

// The compiler gives a naked routine unwind codes for an empty prologue. The
// system's exception dispatch steps through this routine by its codes, so its
// own region replaces that one from the first instruction, describing the
// push and the 32 bytes of home space for the callee that the convention asks
// for. The trap behind the call keeps the return address inside this routine.
extern "C" [[noreturn]] __attribute__((naked)) void start_main() {
    asm(".seh_endproc\n\t"
        ".seh_proc start_main_frame\n"
        "start_main_frame:\n\t"
        "push %rbp\n\t"
        ".seh_pushreg %rbp\n\t"
        "sub $32, %rsp\n\t"
        ".seh_stackalloc 32\n\t"
        ".seh_endprologue\n\t"
        "xor %ebp, %ebp\n\t"
        "call " GAME_MAIN_SYMBOL "\n\t"
        "ud2");
}

namespace platform {

// A leaf that leaves every register as its caller had it: the return address
// is on top of the stack, and the caller's stack pointer is just above it.
// (Taken off the stack and jumped to, in the fewest bytes: the executable
// has a size budget.)
__attribute__((naked, noinline)) void caller_position(frame_cursor&) {
    asm("pop %rax\n\t"
        "mov %rax, (%rcx)\n\t"
        "mov %rsp, 8(%rcx)\n\t"
        "mov %rbp, 16(%rcx)\n\t"
        "andq $0, 24(%rcx)\n\t"
        "jmp *%rax");
}

namespace processor {

frame_cursor fault_position(const void* context) {
    const auto& registers = *static_cast<const CONTEXT*>(context);
    return {registers.Rip, registers.Rsp, registers.Rbp, 0};
}

void set_position(void* context, const frame_cursor& position) {
    auto& registers = *static_cast<CONTEXT*>(context);
    registers.Rip = position.pc;
    registers.Rsp = position.sp;
    registers.Rbp = position.fp;
}

// A routine begins with its stack pointer 8 bytes off a 16-byte boundary,
// as a call leaves it. At a fault on a boundary the return address of a call
// from the faulting instruction goes below the stack pointer. At a fault off
// it the faulting routine is a leaf that moved no stack pointer (a call
// through a null pointer among them): its own return address is on top, and
// the routine goes on as if called by the leaf's caller.
void resume_as_called(void* context, void (*routine)()) {
    auto& registers = *static_cast<CONTEXT*>(context);
    auto* slot = reinterpret_cast<std::uintptr_t*>(registers.Rsp);
    if (registers.Rsp % 16 == 0) {
        *--slot = registers.Rip;
    }
    registers.Rip = reinterpret_cast<DWORD64>(routine);
    registers.Rsp = reinterpret_cast<DWORD64>(slot);
}

} // namespace processor

// The thread information block, at gs:0 on 64-bit Windows, begins with the
// stack base: the highest address of the thread's stack.
std::uintptr_t thread_stack_top() {
    std::uintptr_t stack_base;
    asm("mov %%gs:%c1, %0" : "=r"(stack_base) : "i"(offsetof(NT_TIB, StackBase)));
    return stack_base;
}

} // namespace platform
