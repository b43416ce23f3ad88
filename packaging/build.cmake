# cpack's build of what it packages (its install script, run inside cpack
# before it installs, so that no path passes through a command line): the
# target CPACK_TYRYMBUM_BUILD_TARGET of the build tree, with as many jobs as
# CMAKE_BUILD_PARALLEL_LEVEL says, else as many as the machine has
# processors. (A bare --parallel would let make start any number.) The
# build is dated as the packages are, by SOURCE_DATE_EPOCH, else by the last
# commit of the source tree: the Windows images take their time stamp from
# it when their debug link is added.
set(tree ${CPACK_TYRYMBUM_BUILD_TREE})
set(source ${CPACK_TYRYMBUM_SOURCE_DIR})
set(target ${CPACK_TYRYMBUM_BUILD_TARGET})
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND git -c safe.directory=* -C ${source} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(status EQUAL 0)
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  endif()
endif()
set(jobs "$ENV{CMAKE_BUILD_PARALLEL_LEVEL}")
if(NOT jobs MATCHES "^[1-9][0-9]*$")
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(COMMAND ${CPACK_TYRYMBUM_CMAKE} --build ${tree} --target ${target} --parallel ${jobs}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the build of ${target} in ${tree} failed")
endif()
