# cpack's build of what it packages (its install command): `target` of the
# build tree `tree`, with as many jobs as CMAKE_BUILD_PARALLEL_LEVEL says,
# else as many as the machine has processors. (A bare --parallel would let
# make start any number.)
set(jobs "$ENV{CMAKE_BUILD_PARALLEL_LEVEL}")
if(NOT jobs MATCHES "^[1-9][0-9]*$")
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree} --target ${target} --parallel ${jobs}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the build of ${target} in ${tree} failed")
endif()
