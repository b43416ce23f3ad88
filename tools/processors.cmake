# Prints each processor of the list with its Debian architecture, one
# "name debian-architecture" line each, from their descriptions:
#   cmake -P tools/processors.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cpu/description.cmake)
foreach(name IN LISTS tyrymbum_processors)
  tyrymbum_read_processor(${name} processor)
  # (On standard output, for the shell: message() writes to standard error.)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${name} ${processor_debian_architecture}")
endforeach()
