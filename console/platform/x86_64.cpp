// The x86-64 processor: the start-up trampoline, where a routine stands, and
// the registers of a faulting thread, for the System V (Linux) and the
// Windows x64 conventions.
#include "processor.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <ucontext.h>
#endif

extern "C" [[noreturn]] __attribute__((naked)) void start_main() {
#if defined(_WIN32)
    // The compiler gives a naked routine unwind codes for an empty prologue.
    // The system's exception dispatch steps through this routine by its
    // codes, so its own region replaces that one from the first instruction,
    // describing the push and the 32 bytes of home space for the callee that
    // the Windows x64 convention asks for. The trap behind the call keeps
    // the return address inside this routine.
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
#else
    asm("push %rbp\n\t"
        "xor %ebp, %ebp\n\t"
        "call " GAME_MAIN_SYMBOL "\n\t"
        "ud2");
#endif
}

namespace platform {

// A leaf that leaves every register as its caller had it: the return address
// is on top of the stack, and the caller's stack pointer is just above it.
__attribute__((naked, noinline)) void caller_position(frame_cursor&) {
#if defined(_WIN32)
    asm("mov (%rsp), %rax\n\t"
        "mov %rax, (%rcx)\n\t"
        "lea 8(%rsp), %rax\n\t"
        "mov %rax, 8(%rcx)\n\t"
        "mov %rbp, 16(%rcx)\n\t"
        "ret");
#else
    asm("mov (%rsp), %rax\n\t"
        "mov %rax, (%rdi)\n\t"
        "lea 8(%rsp), %rax\n\t"
        "mov %rax, 8(%rdi)\n\t"
        "mov %rbp, 16(%rdi)\n\t"
        "ret");
#endif
}

namespace processor {

#if defined(_WIN32)

frame_cursor fault_position(const void* context) {
    const auto& registers = *static_cast<const CONTEXT*>(context);
    return {registers.Rip, registers.Rsp, registers.Rbp};
}

void resume_in(void* context, void (*routine)(), std::uintptr_t stack) {
    auto& registers = *static_cast<CONTEXT*>(context);
    registers.Rip = reinterpret_cast<DWORD64>(routine);
    registers.Rsp = reinterpret_cast<DWORD64>(entry_stack(stack));
    registers.Rbp = 0;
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

#else

long linux_write(int descriptor, const std::uint8_t* bytes, std::uint32_t count) {
    long result = 1; // the number of the write system call
    asm volatile("syscall"
                 : "+a"(result)
                 : "D"(static_cast<long>(descriptor)), "S"(bytes), "d"(static_cast<long>(count))
                 : "rcx", "r11", "memory");
    return result;
}

frame_cursor fault_position(const void* context) {
    const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
    return {static_cast<std::uintptr_t>(registers.gregs[REG_RIP]),
            static_cast<std::uintptr_t>(registers.gregs[REG_RSP]),
            static_cast<std::uintptr_t>(registers.gregs[REG_RBP])};
}

void resume_in(void* context, void (*routine)(), std::uintptr_t stack) {
    mcontext_t& registers = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.gregs[REG_RIP] = reinterpret_cast<greg_t>(routine);
    registers.gregs[REG_RSP] = reinterpret_cast<greg_t>(entry_stack(stack));
    registers.gregs[REG_RBP] = 0;
}

#endif

} // namespace processor

#if defined(_WIN32)
// The thread information block, at gs:0 on 64-bit Windows, begins with the
// stack base: the highest address of the thread's stack.
std::uintptr_t thread_stack_top() {
    std::uintptr_t stack_base;
    asm("mov %%gs:%c1, %0" : "=r"(stack_base) : "i"(offsetof(NT_TIB, StackBase)));
    return stack_base;
}
#endif

} // namespace platform
