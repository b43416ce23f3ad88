# What configure says when a processor's folder lacks a file, in scratch
# copies of the source tree, each with one file (or two) taken away:
#   cmake -DSOURCE=<tree> -DSCRATCH=<dir> -DPROCESSOR=<name> -P check_missing_files.cmake
# PROCESSOR is the build's own (its folder has the game's own Linux entry).
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/cpu/description.cmake)
tyrymbum_read_processor(${PROCESSOR} p)
file(RELATIVE_PATH folder ${SOURCE} ${p_dir})
list(GET p_sources 0 own_source)
set(family_instructions cpu/${p_family}/fault_instructions.hpp)
set(instructions ${folder}/fault_instructions.hpp)
if(NOT EXISTS ${SOURCE}/${instructions})
  set(instructions ${family_instructions})
endif()
set(failures 0)

# files taken away (| between two) : what configure's error must say
foreach(row
    "${folder}/processor.cmake:has no description: write ${folder}/processor.cmake"
    "${folder}/${own_source}:names ${own_source} in processor_sources: write ${folder}/${own_source}"
    "${folder}/linux.cpp:has no pair file for the OS linux: write ${folder}/linux.cpp"
    "${folder}/linux_calls.hpp:linux_entry.cpp is there, so the game has no C library on ${PROCESSOR}: write ${folder}/linux_calls.hpp"
    "${folder}/linux_entry.cpp|${folder}/linux_calls.hpp:the fault program makes its system calls by the pair's numbers: write ${folder}/linux_calls.hpp"
    "${instructions}:has no instructions for the fault program: write ${folder}/fault_instructions.hpp")
  string(FIND "${row}" ":" colon)
  string(SUBSTRING "${row}" 0 ${colon} missing)
  math(EXPR colon "${colon} + 1")
  string(SUBSTRING "${row}" ${colon} -1 expected)
  set(copy ${SCRATCH}/source)
  file(REMOVE_RECURSE ${SCRATCH})
  file(MAKE_DIRECTORY ${copy})
  foreach(part CMakeLists.txt cmake console cpu docs game os packaging platform tests tools
          utf8_console web)
    file(COPY ${SOURCE}/${part} DESTINATION ${copy})
  endforeach()
  string(REPLACE "|" ";" missing "${missing}")
  list(TRANSFORM missing PREPEND ${copy}/ OUTPUT_VARIABLE removed)
  file(REMOVE ${removed})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${copy} -B ${SCRATCH}/build -DTYRYMBUM_TESTS=OFF
            -DTYRYMBUM_FAULT_PROGRAM=ON
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # (CMake wraps a long message over lines.)
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
  if(status EQUAL 0)
    message(SEND_ERROR "without ${missing}, configure passed")
    math(EXPR failures "${failures} + 1")
  elseif(NOT output MATCHES "${expected}")
    message(SEND_ERROR "without ${missing}, configure did not say \"${expected}\": ${output}")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "without ${missing}: \"${expected}\"")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the missing files went unnamed")
endif()
