# The 32-bit ARM processor, hard float (Debian's armhf): ARMv7-A, VFPv3-D16,
# built in ARM state.
set(processor_matches "^(arm|armv7l|armv8l|armhf)$")
set(processor_word_size 4)
set(processor_family link_register)
set(processor_sources arm.cpp)
set(processor_elf_machine 40)
set(processor_elf_big_endian OFF)
set(processor_gnu_triple arm-linux-gnueabihf)
set(processor_debian_architecture armhf)
set(processor_debian_cross_packages
    "libc6-dev-armhf-cross;libgcc-12-dev-armhf-cross;libstdc++-12-dev-armhf-cross;binutils-arm-linux-gnueabihf")
# The number of the read system call in its Linux processes.
set(processor_linux_read_call 3)
# The symbol its Linux executables are entered at.
set(processor_linux_entry _start)
set(processor_qemu qemu-arm)
set(processor_addr2line arm-linux-gnueabihf-addr2line)
# ARM state (clang's default for the triple is Thumb-2 on ARMv7), so that
# every routine keeps its frame record with r11 at it. And every routine of
# the game keeps that record, also one that calls none (the compiler keeps
# none there otherwise): each calls the empty __gnu_mcount_nc of arm.cpp
# first (-meabi gnu names it so), given to the compiler alone (-Xclang), so
# that the link takes no profiling start-up code.
set(processor_compile_options "-marm;-meabi;gnu")
set(processor_game_compile_options "-Xclang;-pg")
# Linked by gold: Debian's arm-linux-gnueabihf-ld (bfd) crashes in every
# link-time optimised link. gold knows the EABI's emulation by its short
# name only.
set(processor_cross_link_options "--ld-path=/usr/bin/arm-linux-gnueabihf-ld.gold;-Wl,-m,armelf")
# r11 points at the record: the caller's r11, then the return address.
set(processor_frame_link_offset 0)
set(processor_return_address_offset 4)
set(processor_return_address_in_caller_frame OFF)
set(processor_trap_address_from_signal OFF)
# ARMv7-A has no divide instruction: the compiler's helper divides, and for
# a zero divisor gives the quotient of arm.cpp's __aeabi_idiv0, 0, as the
# divide instruction of later ARM processors does. No trap.
set(processor_divide_by_zero 0)
# Reading the system control register at user level is an undefined
# instruction, as any privileged one is (216).
set(processor_faults
    "bad_store=216;stack_overflow=202;illegal_instruction=216;privileged_instruction=216;breakpoint=255;null_call=216")
set(processor_fault_mnemonics
    "bad_store=str;illegal_instruction=udf;privileged_instruction=mrc;breakpoint=bkpt")
