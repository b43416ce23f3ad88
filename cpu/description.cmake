# Reads the description of a processor, cpu/<name>/processor.cmake, which
# only sets variables: the platform layer, the cross toolchain, the tests and
# the test command's scripts all take a processor's facts from it.

# What every description sets (an empty value where the fact does not apply).
set(tyrymbum_processor_variables
    processor_matches # regex over CMAKE_SYSTEM_PROCESSOR that selects it
    processor_word_size # bytes of a pointer; picks between two that match alike
    processor_family # shared family folder under cpu/ ("" for none)
    processor_sources # its C++ files that every OS takes, in its folder
    processor_elf_machine # ELF e_machine, decimal
    processor_elf_big_endian # ON for a big-endian processor
    processor_gnu_triple # GNU triple of its Linux tools
    processor_debian_architecture # Debian's name
    processor_debian_cross_packages # Debian packages a cross build from amd64 needs
    processor_linux_read_call # the number of the read system call in its Linux processes
    processor_qemu # qemu-user program that runs it on another host
    processor_addr2line # addr2line that reads its reports in a cross build
    processor_compile_options # options every build for it needs
    processor_cross_link_options # options its cross build's links add ("" for none)
    processor_frame_link_offset # the caller's frame link, bytes from the frame pointer
    processor_return_address_offset # the return address, bytes from the frame pointer
    processor_return_address_in_caller_frame # ON: the offset counts from the link
    processor_trap_address_from_signal # ON: a trap's saved context is past its instruction
    processor_divide_by_zero # trap, or the quotient 7 / 0 gives
    processor_faults # case=status pairs the fault program gives on Linux
    processor_fault_mnemonics # case=mnemonic pairs: the instruction that faults
)
string(REPLACE ";" ", " tyrymbum_processor_variable_names "${tyrymbum_processor_variables}")
set(tyrymbum_cpu_dir ${CMAKE_CURRENT_LIST_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/processors.cmake)

# Sets the processor_* variables of processor `name` in the caller's scope,
# and processor_dir to its folder; stops with what to write when its
# description is missing or lacks a variable.
macro(tyrymbum_read_processor name)
  foreach(variable IN LISTS tyrymbum_processor_variables)
    unset(${variable})
  endforeach()
  set(processor_dir ${tyrymbum_cpu_dir}/${name})
  if(NOT EXISTS ${processor_dir}/processor.cmake)
    message(FATAL_ERROR
      "The processor ${name} (in the list of cpu/processors.cmake) has no description: "
      "write cpu/${name}/processor.cmake, setting ${tyrymbum_processor_variable_names} "
      "(see docs/layout.md and the description of cpu/x86_64/).")
  endif()
  include(${processor_dir}/processor.cmake)
  foreach(variable IN LISTS tyrymbum_processor_variables)
    if(NOT DEFINED ${variable})
      message(FATAL_ERROR "cpu/${name}/processor.cmake does not set ${variable} "
                          "(see cpu/description.cmake for what it means).")
    endif()
  endforeach()
endmacro()

# The first processor of the list whose description matches
# `system_processor` (a CMAKE_SYSTEM_PROCESSOR) and `word_size` (bytes of a
# pointer; "" for any), into `result`, with its processor_* variables; ""
# where none does.
macro(tyrymbum_find_processor result system_processor word_size)
  # (Every description is read, so that one of the list left unwritten
  # stops every build, not only that processor's.)
  set(${result} "")
  foreach(candidate IN LISTS tyrymbum_processors)
    tyrymbum_read_processor(${candidate})
    if("${${result}}" STREQUAL "" AND "${system_processor}" MATCHES "${processor_matches}" AND
       ("${word_size}" STREQUAL "" OR "${word_size}" EQUAL processor_word_size))
      set(${result} ${candidate})
    endif()
  endforeach()
  if(NOT "${${result}}" STREQUAL "")
    tyrymbum_read_processor(${${result}})
  endif()
endmacro()

# The processor of the list whose description matches the build's
# CMAKE_SYSTEM_PROCESSOR and pointer size, into `result`, with its
# processor_* variables; stops with what to write when none does.
macro(tyrymbum_select_processor result)
  tyrymbum_find_processor(${result} "${CMAKE_SYSTEM_PROCESSOR}" "${CMAKE_SIZEOF_VOID_P}")
  if("${${result}}" STREQUAL "")
    message(FATAL_ERROR
      "No processor of cpu/processors.cmake matches ${CMAKE_SYSTEM_PROCESSOR} with "
      "${CMAKE_SIZEOF_VOID_P}-byte pointers. A new processor is a folder cpu/<name>/ whose "
      "processor.cmake sets ${tyrymbum_processor_variable_names}, and its name in the list "
      "of cpu/processors.cmake (see docs/layout.md).")
  endif()
endmacro()
