# The 64-bit RISC-V processor (RV64GC).
set(processor_matches "^riscv64$")
set(processor_word_size 8)
set(processor_family link_register)
set(processor_sources riscv64.cpp)
set(processor_elf_machine 243)
set(processor_elf_big_endian OFF)
set(processor_gnu_triple riscv64-linux-gnu)
set(processor_debian_architecture riscv64)
set(processor_debian_cross_packages
    "libc6-dev-riscv64-cross;libgcc-12-dev-riscv64-cross;libstdc++-12-dev-riscv64-cross;binutils-riscv64-linux-gnu")
# The number of the read system call in its Linux processes.
set(processor_linux_read_call 63)
# The symbol its Linux executables are entered at.
set(processor_linux_entry _start)
set(processor_qemu qemu-riscv64)
# LLVM's: GNU addr2line 2.40 names no routine for some return addresses of
# clang's code for this processor.
set(processor_addr2line llvm-addr2line)
# Without the linker's relaxation of calls: it shortens code after the
# compiler has written the sizes of routines into the debug information, and
# addr2line would then name no routine for the later part of one.
set(processor_compile_options "-mno-relax")
set(processor_game_compile_options "")
# The link-time optimiser (LLVM 14's, in the linker's plugin) would write
# its code for the soft-float ABI, which the linker refuses to join to
# objects of the double-float ABI, and the game would go without the link's
# optimisation (its step code then knows no line counts: twice the code).
# It is told the ABI; the option needs the plugin loaded, also in links
# without the optimisation (in those with it the compiler loads the plugin
# again, and the linker says "duplicated plugin"). The local symbols are dropped: the assembler refers to labels
# of the debug information's address differences by relocations, and the
# linker kept them all, some 19,000 unnamed symbols; the routines are named
# by the debug information.
set(processor_cross_link_options "-Wl,-plugin,/usr/lib/llvm-14/lib/LLVMgold.so;-Wl,-plugin-opt=-target-abi=lp64d;-Wl,--discard-all")
# The frame pointer (s0) is the stack pointer at entry; the record (the
# caller's s0, then the return address) is in the two words below it.
set(processor_frame_link_offset -16)
set(processor_return_address_offset -8)
set(processor_return_address_in_caller_frame OFF)
set(processor_trap_address_from_signal OFF)
# No trap: the quotient of 7 / 0 has every bit set (its low byte, 255).
set(processor_divide_by_zero 255)
# At user level a read of the machine status is an illegal instruction.
set(processor_faults
    "bad_store=216;stack_overflow=202;illegal_instruction=216;privileged_instruction=216;breakpoint=255;null_call=216")
set(processor_fault_mnemonics
    "bad_store=sw;illegal_instruction=unimp;privileged_instruction=csrr;breakpoint=ebreak")
