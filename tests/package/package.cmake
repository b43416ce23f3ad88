# The install and the Debian package, unpacked into a scratch tree and
# played: this tree's (not a sanitized build's, whose programs need the
# sanitizers' run-time: the packages are made of the default build), and
# every other Linux tree's, under qemu-user where it is of another processor.
set(package_check ${CMAKE_CURRENT_LIST_DIR}/check_package.sh)
if(DPKG_DEB AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_test(NAME package COMMAND ${package_check} ${PROJECT_BINARY_DIR} "" addr2line terminal)
  set_tests_properties(package PROPERTIES ENVIRONMENT
    "TYRYMBUM_ELF_MACHINE=${processor_elf_machine};TYRYMBUM_DEBIAN_ARCHITECTURE=${processor_debian_architecture}")
endif()
if(DPKG_DEB)
  foreach(name IN LISTS linux_trees)
    tyrymbum_read_processor(${${name}_processor} tree)
    add_test(NAME ${name}.package
      COMMAND ${package_check} ${${name}_build} "${${name}_launcher}" ${${name}_addr2line})
    set_tests_properties(${name}.package PROPERTIES ENVIRONMENT
      "TYRYMBUM_ELF_MACHINE=${tree_elf_machine};TYRYMBUM_DEBIAN_ARCHITECTURE=${tree_debian_architecture}")
  endforeach()
endif()
