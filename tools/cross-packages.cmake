# Prints the Debian packages that the cross builds of every processor of the
# list need, on one line, from their descriptions: cmake -P tools/cross-packages.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cpu/description.cmake)
set(packages)
foreach(name IN LISTS tyrymbum_processors)
  tyrymbum_read_processor(${name} processor)
  list(APPEND packages ${processor_debian_cross_packages})
endforeach()
list(REMOVE_DUPLICATES packages)
# (On standard output, for the shell: message() writes to standard error.)
string(REPLACE ";" " " packages "${packages}")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${packages}")
