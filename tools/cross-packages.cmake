# Prints the Debian packages that the cross builds of every processor of the
# list need, on one line, from their descriptions: cmake -P tools/cross-packages.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cpu/description.cmake)
set(packages)
foreach(name IN LISTS tyrymbum_processors)
  tyrymbum_read_processor(${name} processor)
  list(APPEND packages ${processor_debian_cross_packages})
  # The kernel's headers that the tree's layout checks read (the C library's
  # package needs them too; named here so that the checks never lack them).
  list(FIND processor_debian_cross_packages libc6-dev-${processor_debian_architecture}-cross at)
  if(at GREATER -1)
    list(APPEND packages linux-libc-dev-${processor_debian_architecture}-cross)
  endif()
endforeach()
list(REMOVE_DUPLICATES packages)
# (On standard output, for the shell: message() writes to standard error.)
string(REPLACE ";" " " packages "${packages}")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${packages}")
