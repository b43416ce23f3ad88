# The x86-64 processor (System V and Windows x64 conventions).
set(processor_matches "^(x86_64|AMD64|amd64)$")
set(processor_word_size 8)
set(processor_family x86)
set(processor_sources x86_64.cpp)
set(processor_elf_machine 62)
set(processor_elf_big_endian OFF)
set(processor_gnu_triple x86_64-linux-gnu)
set(processor_debian_architecture amd64)
set(processor_debian_cross_packages "")
# The number of the read system call in its Linux processes.
set(processor_linux_read_call 0)
# The symbol its Linux executables are entered at.
set(processor_linux_entry _start)
set(processor_qemu qemu-x86_64)
set(processor_addr2line addr2line)
set(processor_compile_options "")
set(processor_game_compile_options "")
set(processor_cross_link_options "")
# A call pushes the return address; the routine then pushes the caller's
# frame pointer and points its own at it.
set(processor_frame_link_offset 0)
set(processor_return_address_offset 8)
set(processor_return_address_in_caller_frame OFF)
set(processor_trap_address_from_signal OFF)
set(processor_divide_by_zero trap)
set(processor_faults
    "divide_by_zero=200;bad_store=216;stack_overflow=202;illegal_instruction=216;privileged_instruction=216;breakpoint=255;null_call=216;large_frame=200")
set(processor_fault_mnemonics
    "divide_by_zero=idiv;bad_store=mov;illegal_instruction=ud2;privileged_instruction=hlt;breakpoint=int3")
