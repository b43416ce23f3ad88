# The IBM Z processor, 64-bit, big-endian (Debian's s390x).
set(processor_matches "^s390x$")
set(processor_word_size 8)
set(processor_family link_register)
set(processor_sources s390x.cpp)
set(processor_elf_machine 22)
set(processor_elf_big_endian ON)
set(processor_gnu_triple s390x-linux-gnu)
set(processor_debian_architecture s390x)
set(processor_debian_cross_packages
    "libc6-dev-s390x-cross;libgcc-12-dev-s390x-cross;libstdc++-12-dev-s390x-cross;binutils-s390x-linux-gnu")
# The number of the read system call in its Linux processes.
set(processor_linux_read_call 3)
# The symbol its Linux executables are entered at.
set(processor_linux_entry _start)
set(processor_qemu qemu-s390x)
set(processor_addr2line s390x-linux-gnu-addr2line)
# Frames linked by back chains (-mbackchain), which the walk follows; and
# every routine of the game makes its frame and saves its return address, also one that
# calls none (the compiler does neither there otherwise): each calls the
# empty mcount of s390x.cpp first. Given to the compiler alone (-Xclang), so
# that the link takes no profiling start-up code.
set(processor_compile_options "-mbackchain")
set(processor_game_compile_options "-Xclang;-pg")
set(processor_cross_link_options "")
# The frame pointer (r11) is the stack pointer, with the back chain at it;
# r14, the return address, lies in the caller's frame, 112 bytes above its
# back chain.
set(processor_frame_link_offset 0)
set(processor_return_address_offset 112)
set(processor_return_address_in_caller_frame ON)
# The program status word of a trap holds the address after its
# instruction; the signal's address is the instruction's own.
set(processor_trap_address_from_signal ON)
# Division by zero traps (a fixed-point divide exception). The processor has
# no breakpoint instruction: Linux's (operation code 1) is one for a tracer
# alone, an illegal instruction otherwise. qemu-user (7.2) reports a
# privileged operation as illegal (216); the kernel says privileged (218).
set(processor_divide_by_zero trap)
set(processor_faults
    "divide_by_zero=200;bad_store=216;stack_overflow=202;illegal_instruction=216;privileged_instruction=216;breakpoint=216;null_call=216;large_frame=200")
# (Operation codes 0 and 1 are no instructions: objdump shows their bytes as
# data, ".long" with the next two.)
set(processor_fault_mnemonics
    "divide_by_zero=dsgfr;bad_store=mvhi;illegal_instruction=.;privileged_instruction=ptlb;breakpoint=.")
