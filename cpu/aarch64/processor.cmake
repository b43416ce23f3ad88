# The 64-bit ARM processor (AArch64).
set(processor_matches "^(aarch64|arm64|ARM64)$")
set(processor_word_size 8)
set(processor_family link_register)
set(processor_sources aarch64.cpp)
set(processor_elf_machine 183)
set(processor_elf_big_endian OFF)
set(processor_gnu_triple aarch64-linux-gnu)
set(processor_debian_architecture arm64)
set(processor_debian_cross_packages
    "libc6-dev-arm64-cross;libgcc-12-dev-arm64-cross;libstdc++-12-dev-arm64-cross;binutils-aarch64-linux-gnu")
# The number of the read system call in its Linux processes.
set(processor_linux_read_call 63)
# The symbol its Linux executables are entered at.
set(processor_linux_entry _start)
set(processor_qemu qemu-aarch64)
set(processor_addr2line aarch64-linux-gnu-addr2line)
set(processor_compile_options "")
set(processor_game_compile_options "")
set(processor_cross_link_options "")
# The frame pointer (x29) points at the record: the caller's x29, then the
# saved link register.
set(processor_frame_link_offset 0)
set(processor_return_address_offset 8)
set(processor_return_address_in_caller_frame OFF)
set(processor_trap_address_from_signal OFF)
# No trap: the quotient of 7 / 0 is 0.
set(processor_divide_by_zero 0)
# At user level a write of the interrupt mask is an undefined instruction.
set(processor_faults
    "bad_store=216;stack_overflow=202;illegal_instruction=216;privileged_instruction=216;breakpoint=255;null_call=216")
set(processor_fault_mnemonics
    "bad_store=str;illegal_instruction=udf;privileged_instruction=msr;breakpoint=brk")
