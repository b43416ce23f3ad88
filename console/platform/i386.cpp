// The 32-bit x86 processor: the start-up trampoline, where a routine stands,
// and the registers of a faulting thread, for Linux and for Windows. Code
// built with frame pointers keeps the chain of frame records in EBP on both.
#include "processor.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <ucontext.h>
#include <unistd.h>
#endif

// The stack is aligned to 16 bytes for the call, as the compilers assume at
// a routine's entry. The trap behind the call keeps the return address
// inside this routine.
extern "C" [[noreturn]] __attribute__((naked)) void start_main() {
    asm("push %ebp\n\t"
        "xor %ebp, %ebp\n\t"
        "and $-16, %esp\n\t"
        "call " GAME_MAIN_SYMBOL "\n\t"
        "ud2");
}

namespace platform {

// A leaf that leaves every register as its caller had it: the return address
// is on top of the stack, the argument just above it.
__attribute__((naked, noinline)) void caller_position(frame_cursor&) {
    asm("mov 4(%esp), %ecx\n\t"
        "mov (%esp), %eax\n\t"
        "mov %eax, (%ecx)\n\t"
        "lea 4(%esp), %eax\n\t"
        "mov %eax, 4(%ecx)\n\t"
        "mov %ebp, 8(%ecx)\n\t"
        "ret");
}

namespace processor {

#if defined(_WIN32)

frame_cursor fault_position(const void* context) {
    const auto& registers = *static_cast<const CONTEXT*>(context);
    return {registers.Eip, registers.Esp, registers.Ebp};
}

void resume_in(void* context, void (*routine)(), std::uintptr_t stack) {
    auto& registers = *static_cast<CONTEXT*>(context);
    registers.Eip = reinterpret_cast<DWORD>(routine);
    registers.Esp = reinterpret_cast<DWORD>(entry_stack(stack));
    registers.Ebp = 0;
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

#else

// The C library's write, which enters the kernel by the fastest way this
// processor offers (the kernel's own entry routine), rather than the slow
// interrupt that an inline system call would take.
long linux_write(int descriptor, const std::uint8_t* bytes, std::uint32_t count) {
    const ssize_t result = write(descriptor, bytes, count);
    return result < 0 ? -errno : result;
}

frame_cursor fault_position(const void* context) {
    const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
    return {static_cast<std::uintptr_t>(registers.gregs[REG_EIP]),
            static_cast<std::uintptr_t>(registers.gregs[REG_ESP]),
            static_cast<std::uintptr_t>(registers.gregs[REG_EBP])};
}

void resume_in(void* context, void (*routine)(), std::uintptr_t stack) {
    mcontext_t& registers = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.gregs[REG_EIP] = reinterpret_cast<greg_t>(routine);
    registers.gregs[REG_ESP] = reinterpret_cast<greg_t>(entry_stack(stack));
    registers.gregs[REG_EBP] = 0;
}

#endif

} // namespace processor

#if defined(_WIN32)
// The thread information block, at fs:0 on 32-bit Windows, holds the stack
// base: the highest address of the thread's stack.
std::uintptr_t thread_stack_top() {
    std::uintptr_t stack_base;
    asm("mov %%fs:%c1, %0" : "=r"(stack_base) : "i"(offsetof(NT_TIB, StackBase)));
    return stack_base;
}
#endif

} // namespace platform
