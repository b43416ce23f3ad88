# The 32-bit x86 processor: also a 64-bit x86 system's compiler with -m32.
set(processor_matches "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
set(processor_word_size 4)
set(processor_family x86)
set(processor_sources i386.cpp)
set(processor_elf_machine 3)
set(processor_elf_big_endian OFF)
set(processor_gnu_triple i686-linux-gnu)
set(processor_debian_architecture i386)
# On amd64: the compiler's 32-bit libraries, the C library's debug symbols
# for valgrind's budget check, and Wine's 32-bit half for the Windows build.
set(processor_debian_cross_packages "g++-multilib;libc6-dbg:i386;wine32:i386")
# The number of the read system call in its Linux processes.
set(processor_linux_read_call 3)
# The symbol its Linux executables are entered at.
set(processor_linux_entry _start)
set(processor_qemu qemu-i386)
set(processor_addr2line addr2line)
set(processor_compile_options "")
set(processor_game_compile_options "")
set(processor_cross_link_options "")
set(processor_frame_link_offset 0)
set(processor_return_address_offset 4)
set(processor_return_address_in_caller_frame OFF)
set(processor_trap_address_from_signal OFF)
set(processor_divide_by_zero trap)
set(processor_faults
    "divide_by_zero=200;bad_store=216;stack_overflow=202;illegal_instruction=216;privileged_instruction=216;breakpoint=255;null_call=216;large_frame=200")
set(processor_fault_mnemonics
    "divide_by_zero=idiv;bad_store=mov;illegal_instruction=ud2;privileged_instruction=hlt;breakpoint=int3")
