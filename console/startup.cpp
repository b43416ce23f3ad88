#include "startup.hpp"

#include "fault_handler.hpp"

// Calls game::main as the outermost routine of the frame-pointer chain: the
// frame pointer is zeroed before the call, so main's frame record links to 0.
// The trap behind the call keeps the return address inside this routine.
extern "C" [[noreturn]] __attribute__((naked)) void start_main() {
#if defined(_WIN64)
    // 32 bytes of home space for the callee, as the Windows x64 convention asks.
    asm("push %rbp\n\t"
        "sub $32, %rsp\n\t"
        "xor %ebp, %ebp\n\t"
        "call _ZN4game4mainEv\n\t"
        "ud2");
#else
    asm("push %rbp\n\t"
        "xor %ebp, %ebp\n\t"
        "call _ZN4game4mainEv\n\t"
        "ud2");
#endif
}

namespace console {

void start_program() {
    platform::set_unhandled_exception_filter(fault_handler);
    start_main();
}

} // namespace console
