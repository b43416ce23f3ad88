# The executables as a player runs them: an e2e test program is built for
# each build's executables, with the launcher and the addr2line that fit, and
# compiled with the facts of that build's processor from its description:
# its ELF machine, byte order and word size, what division by zero gives and
# the fault table. A WebAssembly build has no processor: its addresses are
# 32-bit code offsets.
set(e2e ${CMAKE_CURRENT_LIST_DIR})
# The tests themselves are compiled once; each build's program adds its
# facts (e2e/built.cpp) and links them.
add_library(e2e_common OBJECT
  ${e2e}/errors_test.cpp
  ${e2e}/faults_test.cpp
  ${e2e}/game_test.cpp
  ${e2e}/places.cpp
  ${e2e}/process.cpp
  ${e2e}/runner_test.cpp)
target_link_libraries(e2e_common PRIVATE test_support GTest::gtest)
target_compile_definitions(e2e_common PRIVATE TRANSCRIPT_DIR="${e2e}/transcripts"
  TYRYMBUM_NODE_PROGRAM="${NODE_PROGRAM}")

# add_e2e_tests(TARGET PROCESSOR OS GAME FAULT_PROGRAM LAUNCHER ADDR2LINE
# [gtest_discover_tests options]): the end-to-end program TARGET for the
# executables of a build for PROCESSOR and OS (linux, windows; "" both for
# WebAssembly).
function(add_e2e_tests target processor os game fault_program launcher addr2line)
  add_executable(${target} ${e2e}/built.cpp)
  target_link_libraries(${target} PRIVATE e2e_common test_support GTest::gtest_main)
  set(word_size 4)
  set(elf_machine 0)
  set(big_endian 0)
  set(divide_by_zero trap)
  set(faults "")
  set(mnemonics "")
  set(walks_frame_records 0)
  # What a read of the program's standard input shows as in /proc: the
  # number of the read system call of its processor, or of this host's,
  # whose process qemu-user is.
  set(read_call ${processor_linux_read_call})
  if(processor)
    tyrymbum_read_processor(${processor} built)
    set(word_size ${built_word_size})
    set(elf_machine ${built_elf_machine})
    if(built_elf_big_endian)
      set(big_endian 1)
    endif()
    set(divide_by_zero ${built_divide_by_zero})
    # (A comma between the pairs: a semicolon would split the definition.)
    string(REPLACE ";" "," faults "${built_faults}")
    string(REPLACE ";" "," mnemonics "${built_fault_mnemonics}")
    if(NOT launcher MATCHES "qemu")
      set(read_call ${built_linux_read_call})
    endif()
    tyrymbum_read_pair(${processor} ${os} pair)
    if(pair_walks_frame_records)
      set(walks_frame_records 1)
    endif()
  endif()
  math(EXPR address_digits "${word_size} * 2")
  target_compile_definitions(${target} PRIVATE
    TYRYMBUM_BUILT_EXECUTABLE="${game}"
    TYRYMBUM_BUILT_FAULT_PROGRAM="${fault_program}"
    TYRYMBUM_BUILT_LAUNCHER="${launcher}"
    TYRYMBUM_BUILT_ADDR2LINE="${addr2line}"
    TYRYMBUM_BUILT_ADDRESS_DIGITS=${address_digits}
    TYRYMBUM_PROCESSOR="${processor}"
    TYRYMBUM_PROCESSOR_ELF_MACHINE=${elf_machine}
    TYRYMBUM_PROCESSOR_ELF_BIG_ENDIAN=${big_endian}
    TYRYMBUM_PROCESSOR_DIVIDE_BY_ZERO="${divide_by_zero}"
    TYRYMBUM_PROCESSOR_FAULTS="${faults}"
    TYRYMBUM_PROCESSOR_FAULT_MNEMONICS="${mnemonics}"
    TYRYMBUM_READ_CALL=${read_call}
    TYRYMBUM_PAIR_WALKS_FRAME_RECORDS=${walks_frame_records})
  gtest_discover_tests(${target} ${ARGN})
endfunction()

# This tree's executables.
add_e2e_tests(e2e_tests ${processor} linux $<TARGET_FILE:tyrymbum> $<TARGET_FILE:fault_program>
  "" ${processor_addr2line})
add_dependencies(e2e_tests tyrymbum fault_program)

# Every other Linux tree's, run as they are or by qemu-user.
foreach(name IN LISTS linux_trees)
  set(build ${${name}_build})
  set(launcher "${${name}_launcher}")
  # Under qemu-user, a fault signal sent from another process has at times
  # ended qemu by SIGSEGV when many tests crowd two processors (and never
  # when the test ran alone): that case runs with nothing beside it.
  set(sent_signals runtime_errors.signals_from_another_process_end_the_game_with_no_report)
  set(filter)
  if(launcher)
    set(filter TEST_FILTER -${sent_signals})
  endif()
  add_e2e_tests(e2e_tests_${${name}_target} ${${name}_processor} linux
    ${build}/tyrymbum ${build}/fault_program "${launcher}" ${${name}_addr2line}
    TEST_PREFIX ${name}. ${filter})
  if(launcher)
    add_test(NAME ${name}.${sent_signals}
      COMMAND e2e_tests_${${name}_target} --gtest_filter=${sent_signals})
    set_tests_properties(${name}.${sent_signals} PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()

# The Windows trees', under Wine.
foreach(name IN LISTS windows_trees)
  set(build ${${name}_build})
  add_e2e_tests(e2e_tests_${name} ${${name}_processor} windows
    ${build}/tyrymbum.exe ${build}/fault_program.exe
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine.sh ${${name}_addr2line}
    TEST_PREFIX ${name}.)
endforeach()

# The WebAssembly tree's, through the runners: programs of their own,
# started as a player starts them, whose start decides how node runs.
if(TYRYMBUM_WEB_BUILD)
  add_e2e_tests(e2e_tests_web "" ""
    ${TYRYMBUM_WEB_BUILD}/tyrymbum.mjs ${TYRYMBUM_WEB_BUILD}/fault_program.mjs
    "" ${PROJECT_SOURCE_DIR}/tools/wasm-addr2line.sh
    TEST_PREFIX web.)
endif()
