#include "startup.hpp"

#include "fault_handler.hpp"

// Calls game::main as the outermost routine of the program's frames: the
// frame pointer is zeroed before the call, so main's frame record links to 0
// and every frame walk ends there. The trap behind the call keeps the return
// address inside this routine.
extern "C" [[noreturn]] __attribute__((naked)) void start_main() {
#if defined(_WIN64)
    // The compiler gives a naked routine unwind codes for an empty prologue.
    // The system's exception dispatch steps through this routine by its
    // codes, so its own region replaces that one from the first instruction,
    // describing the push and the 32 bytes of home space for the callee that
    // the Windows x64 convention asks for.
    asm(".seh_endproc\n\t"
        ".seh_proc start_main_frame\n"
        "start_main_frame:\n\t"
        "push %rbp\n\t"
        ".seh_pushreg %rbp\n\t"
        "sub $32, %rsp\n\t"
        ".seh_stackalloc 32\n\t"
        ".seh_endprologue\n\t"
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
