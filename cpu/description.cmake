# Reads the description of a processor, which only sets variables: the
# platform layer, the cross toolchain, the tests and the test command's
# scripts all take a processor's facts from it. A processor's description is
# cpu/<name>/processor.cmake; a variant, which shares the folder of its twin
# and differs by its description alone, is described by
# cpu/<twin>/<name>.processor.cmake.

# What every description sets (an empty value where the fact does not apply),
# each as processor_<fact>.
set(tyrymbum_processor_facts
    matches # regex over CMAKE_SYSTEM_PROCESSOR that selects it
    word_size # bytes of a pointer; picks between two that match alike
    family # shared family folder under cpu/ ("" for none)
    sources # its C++ files that every OS takes, in its folder
    elf_machine # ELF e_machine, decimal
    elf_big_endian # ON for a big-endian processor
    gnu_triple # GNU triple of its Linux tools
    debian_architecture # Debian's name
    debian_cross_packages # Debian packages a cross build from amd64 needs
    linux_read_call # the number of the read system call in its Linux processes
    linux_entry # the symbol its Linux executables are entered at
    qemu # qemu-user program that runs it on another host
    addr2line # addr2line that reads its reports in a cross build
    compile_options # options every file built for it needs, also at the link
    game_compile_options # options the game and the programs over its runtime add
    cross_link_options # options its cross build's links add ("" for none)
    frame_link_offset # the caller's frame link, bytes from the frame pointer
    return_address_offset # the return address, bytes from the frame pointer
    return_address_in_caller_frame # ON: the offset counts from the link
    trap_address_from_signal # ON: a trap's saved context is past its instruction
    divide_by_zero # trap, or the quotient 7 / 0 gives
    faults # case=status pairs the fault program gives on Linux
    fault_mnemonics # case=mnemonic pairs: the instruction that faults
)
set(tyrymbum_processor_variable_names)
foreach(fact IN LISTS tyrymbum_processor_facts)
  list(APPEND tyrymbum_processor_variable_names processor_${fact})
endforeach()
string(REPLACE ";" ", " tyrymbum_processor_variable_names "${tyrymbum_processor_variable_names}")
set(tyrymbum_cpu_dir ${CMAKE_CURRENT_LIST_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/processors.cmake)

# The description file of processor `name` into `result`, its own folder's or
# a variant's in its twin's; stops with what to write when there is none, or
# more than one.
function(tyrymbum_processor_description name result)
  if(EXISTS ${tyrymbum_cpu_dir}/${name}/processor.cmake)
    set(${result} ${tyrymbum_cpu_dir}/${name}/processor.cmake PARENT_SCOPE)
    return()
  endif()
  file(GLOB variants ${tyrymbum_cpu_dir}/*/${name}.processor.cmake)
  list(LENGTH variants count)
  if(count EQUAL 1)
    set(${result} ${variants} PARENT_SCOPE)
  elseif(count EQUAL 0)
    message(FATAL_ERROR
      "The processor ${name} (in the list of cpu/processors.cmake) has no description: "
      "write cpu/${name}/processor.cmake, or, for a variant of the processor of another "
      "folder, cpu/<that folder>/${name}.processor.cmake, setting "
      "${tyrymbum_processor_variable_names} (see docs/layout.md and the description of "
      "cpu/x86_64/).")
  else()
    message(FATAL_ERROR "The processor ${name} has more than one description: ${variants}")
  endif()
endfunction()

# Defines the facts of processor `name` in the caller's scope as
# <prefix>_<fact> (<prefix>_word_size, ...), with <prefix>_name its name and
# <prefix>_dir its folder (the twin's, for a variant), and sets nothing else
# there; stops, naming it, when the description lacks a variable.
function(tyrymbum_read_processor name prefix)
  tyrymbum_processor_description(${name} description)
  # (The description's own variables stay in this function's scope.)
  foreach(fact IN LISTS tyrymbum_processor_facts)
    unset(processor_${fact})
  endforeach()
  include(${description})
  file(RELATIVE_PATH shown ${tyrymbum_cpu_dir}/.. ${description})
  foreach(fact IN LISTS tyrymbum_processor_facts)
    if(NOT DEFINED processor_${fact})
      message(FATAL_ERROR "${shown} does not set processor_${fact} "
                          "(see cpu/description.cmake for what it means).")
    endif()
    set(${prefix}_${fact} "${processor_${fact}}" PARENT_SCOPE)
  endforeach()
  get_filename_component(folder ${description} DIRECTORY)
  set(${prefix}_name ${name} PARENT_SCOPE)
  set(${prefix}_dir ${folder} PARENT_SCOPE)
endfunction()

# The first processor of the list whose description matches
# `system_processor` (a CMAKE_SYSTEM_PROCESSOR) and `word_size` (bytes of a
# pointer; "" for any), into `result` ("" where none does), with its facts as
# <result>_<fact>.
function(tyrymbum_find_processor result system_processor word_size)
  # (Every description is read, so that one of the list left unwritten
  # stops every build, not only that processor's.)
  set(found "")
  foreach(candidate IN LISTS tyrymbum_processors)
    tyrymbum_read_processor(${candidate} candidate)
    if(found STREQUAL "" AND "${system_processor}" MATCHES "${candidate_matches}" AND
       ("${word_size}" STREQUAL "" OR "${word_size}" EQUAL candidate_word_size))
      set(found ${candidate})
      foreach(fact IN LISTS tyrymbum_processor_facts ITEMS name dir)
        set(${result}_${fact} "${candidate_${fact}}" PARENT_SCOPE)
      endforeach()
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# The processor of the list whose description matches the build's
# CMAKE_SYSTEM_PROCESSOR and pointer size, into `result`, with its facts as
# <result>_<fact>; stops with what to write when none does.
function(tyrymbum_select_processor result)
  tyrymbum_find_processor(found "${CMAKE_SYSTEM_PROCESSOR}" "${CMAKE_SIZEOF_VOID_P}")
  if(NOT found)
    message(FATAL_ERROR
      "No processor of cpu/processors.cmake matches ${CMAKE_SYSTEM_PROCESSOR} with "
      "${CMAKE_SIZEOF_VOID_P}-byte pointers. A new processor is a folder cpu/<name>/ whose "
      "processor.cmake sets ${tyrymbum_processor_variable_names}, and its name in the list "
      "of cpu/processors.cmake (see docs/layout.md).")
  endif()
  set(${result} ${found} PARENT_SCOPE)
  foreach(fact IN LISTS tyrymbum_processor_facts ITEMS name dir)
    set(${result}_${fact} "${found_${fact}}" PARENT_SCOPE)
  endforeach()
endfunction()

# What cpu/<processor folder>/<os>.cmake says of the pair of processor
# `name` and OS `os`, as <prefix>_<fact>: sources (the pair's files, in the
# processor's folder), takes_processor_sources, walks_frame_records and
# package_name (the processor as the OS's packages name it), with their
# values for a pair that is its one file <os>.cpp where it says nothing;
# <prefix>_mingw_triple for a Windows pair.
function(tyrymbum_read_pair name os prefix)
  tyrymbum_read_processor(${name} processor)
  set(pair_sources ${os}.cpp)
  set(pair_takes_processor_sources ON)
  set(pair_walks_frame_records ON)
  set(pair_package_name ${name})
  set(pair_mingw_triple "")
  if(EXISTS ${processor_dir}/${os}.cmake)
    include(${processor_dir}/${os}.cmake)
  endif()
  foreach(fact sources takes_processor_sources walks_frame_records package_name mingw_triple)
    set(${prefix}_${fact} "${pair_${fact}}" PARENT_SCOPE)
  endforeach()
endfunction()
