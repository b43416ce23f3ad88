# What configure says of a processor's description, run on scratch copies of
# cpu/'s reader: cmake -DSOURCE=<tree> -DSCRATCH=<dir> -P check_descriptions.cmake
#
# - each of the processors of the list reads, each fact under the caller's
#   prefix, and nothing of the caller's is overwritten;
# - a description that leaves out any one fact stops the reader, naming it;
# - a processor of the list with no description stops it, saying what to
#   write; a variant is read from its twin's folder, as that folder's.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/cpu/description.cmake)
set(real_processors ${tyrymbum_processors})
set(real_facts ${tyrymbum_processor_facts})
list(GET real_processors 0 first)
tyrymbum_processor_description(${first} first_description)
set(failures 0)
macro(fail)
  message(SEND_ERROR ${ARGN})
  math(EXPR failures "${failures} + 1")
endmacro()

# A scratch cpu/ with the reader, the list `processors`, and files
# (relative path, contents) pairs; runs `code` over it with cmake -P, into
# status and output (its white space runs one space each).
function(run_scratch processors code)
  set(cpu ${SCRATCH}/cpu)
  file(REMOVE_RECURSE ${SCRATCH})
  file(COPY ${SOURCE}/cpu/description.cmake DESTINATION ${cpu})
  file(WRITE ${cpu}/processors.cmake "set(tyrymbum_processors ${processors})\n")
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files path contents)
    file(WRITE ${cpu}/${path} "${contents}\n")
  endwhile()
  file(WRITE ${SCRATCH}/run.cmake "include(${cpu}/description.cmake)\n${code}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${SCRATCH}/run.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  # (CMake wraps a long message over lines.)
  string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
  set(status ${result} PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
endfunction()

# Every processor of the list, read as it stands: every fact defined under
# the prefix, the caller's own variables as they were.
foreach(name IN LISTS real_processors)
  tyrymbum_processor_description(${name} description)
  set(processor_qemu caller's)
  set(probe_qemu_x caller's)
  tyrymbum_read_processor(${name} probe)
  if(NOT processor_qemu STREQUAL "caller's" OR NOT probe_qemu_x STREQUAL "caller's")
    fail("reading ${name} overwrote the caller's variables")
  endif()
  foreach(fact IN LISTS real_facts ITEMS name dir)
    if(NOT DEFINED probe_${fact})
      fail("reading ${name} defines no probe_${fact}")
    endif()
  endforeach()
  if(NOT probe_name STREQUAL name)
    fail("${name} read as ${probe_name}")
  endif()
  get_filename_component(folder ${description} DIRECTORY)
  if(NOT probe_dir STREQUAL folder)
    fail("${name}'s folder read as ${probe_dir}, not ${folder}")
  endif()
endforeach()

# A description that leaves out one fact, in turn each of them.
foreach(fact IN LISTS real_facts)
  run_scratch(probe "tyrymbum_read_processor(probe p)"
    probe/processor.cmake "include(${first_description})\nunset(processor_${fact})")
  if(status EQUAL 0)
    fail("a description without processor_${fact} was read")
  elseif(NOT output MATCHES "cpu/probe/processor.cmake does not set processor_${fact} ")
    fail("a description without processor_${fact}: ${output}")
  endif()
endforeach()

# The same, left out of a variant's description.
run_scratch(probe "tyrymbum_read_processor(probe p)"
  twin/probe.processor.cmake "include(${first_description})\nunset(processor_qemu)")
if(status EQUAL 0 OR NOT output MATCHES "cpu/twin/probe.processor.cmake does not set processor_qemu ")
  fail("a variant's description without processor_qemu: ${status} ${output}")
endif()

# A processor of the list with no description, when a build selects one.
run_scratch("${first} unwritten" "tyrymbum_find_processor(found x86_64 \"\")"
  ${first}/processor.cmake "include(${first_description})")
if(status EQUAL 0 OR NOT output MATCHES
   "The processor unwritten .* has no description: write cpu/unwritten/processor.cmake")
  fail("a processor with no description: ${status} ${output}")
endif()

# A variant, in its twin's folder: its folder is the twin's, its name its own.
run_scratch("twin variant" "
tyrymbum_read_processor(variant p)
message(STATUS \"name=\${p_name} dir=\${p_dir} qemu=\${p_qemu}\")"
  twin/processor.cmake "include(${first_description})"
  twin/variant.processor.cmake "include(${first_description})\nset(processor_qemu qemu-variant)")
if(NOT status EQUAL 0 OR NOT output MATCHES "name=variant dir=${SCRATCH}/cpu/twin qemu=qemu-variant")
  fail("a variant read as: ${status} ${output}")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the description checks failed")
endif()
