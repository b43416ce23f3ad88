# The 64-bit POWER processor, little-endian, ELFv2 (Debian's ppc64el).
set(processor_matches "^(ppc64le|powerpc64le)$")
set(processor_word_size 8)
set(processor_family link_register)
set(processor_sources ppc64le.cpp)
set(processor_elf_machine 21)
set(processor_elf_big_endian OFF)
set(processor_gnu_triple powerpc64le-linux-gnu)
set(processor_debian_architecture ppc64el)
set(processor_debian_cross_packages
    "libc6-dev-ppc64el-cross;libgcc-12-dev-ppc64el-cross;libstdc++-12-dev-ppc64el-cross;binutils-powerpc64le-linux-gnu")
# The number of the read system call in its Linux processes.
set(processor_linux_read_call 3)
# The symbol its Linux executables are entered at.
set(processor_linux_entry _start)
set(processor_qemu qemu-ppc64le)
set(processor_addr2line powerpc64le-linux-gnu-addr2line)
# Every routine of the game makes its frame and saves its return address, also one that
# calls none (the compiler does neither there otherwise): each calls the
# empty _mcount of ppc64le.cpp first. Given to the compiler alone (-Xclang),
# so that the link takes no profiling start-up code.
set(processor_compile_options "")
set(processor_game_compile_options "-Xclang;-pg")
# Linked by LLVM's linker: the GNU one ends the read-only part of the
# relocated data on a boundary of the largest page (64 KiB), which put 32 KB
# of zeros in the file before the few bytes of writable data.
set(processor_cross_link_options "--ld-path=ld.lld")
# The frame pointer (r31) is the stack pointer, with the back chain at it;
# the return address lies in the caller's frame, 16 bytes above its back
# chain.
set(processor_frame_link_offset 0)
set(processor_return_address_offset 16)
set(processor_return_address_in_caller_frame ON)
set(processor_trap_address_from_signal OFF)
# divw by 0 does not trap; its result is undefined by the architecture, and
# qemu-user gives the dividend. mfmsr at user level is a privileged
# instruction, which Linux tells apart (218).
set(processor_divide_by_zero 7)
set(processor_faults
    "bad_store=216;stack_overflow=202;illegal_instruction=216;privileged_instruction=218;breakpoint=255;null_call=216")
set(processor_fault_mnemonics
    "bad_store=stw;illegal_instruction=.long;privileged_instruction=mfmsr;breakpoint=trap")
