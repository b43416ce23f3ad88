# What every package's cpack needs, after the install rules set its fields:
# cpack installs into a staging tree and packaging/package.cmake makes the
# package of it, reproducibly.
set(CPACK_GENERATOR External)
# Every value reaches CPackConfig.cmake as it stands: a path that holds a
# quote or a dollar sign stays that path.
set(CPACK_VERBATIM_VARIABLES ON)
# cpack builds what it packages first (CPACK_TYRYMBUM_BUILD_TARGET, named
# by the install rules), by a script it runs itself: no path is pasted into
# a command line.
set(CPACK_INSTALL_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/build.cmake)
set(CPACK_TYRYMBUM_BUILD_TREE ${PROJECT_BINARY_DIR})
set(CPACK_TYRYMBUM_CMAKE ${CMAKE_COMMAND})
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_REQUESTED_VERSIONS 1.0)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/package.cmake)
# The generator's JSON description of the package is written where the
# first product (CPACK_TYRYMBUM_FIRST_PRODUCT, named by the install rules)
# is then made, so that only the products reach the package folder.
set(CPACK_TEMPORARY_PACKAGE_FILE_NAME
    ${PROJECT_BINARY_DIR}/_CPack_Packages/first/${CPACK_TYRYMBUM_FIRST_PRODUCT})
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/_CPack_Packages/first)
set(CPACK_TYRYMBUM_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_TYRYMBUM_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_TYRYMBUM_STRIP ${CMAKE_STRIP})
set(CPACK_TYRYMBUM_READELF ${CMAKE_READELF})
# A build's programs are split by the GNU binutils of its processor (a
# cross build's by their prefixed names, a clang build's on this host by
# the plain ones): LLVM's objcopy cannot keep the debug information of a
# static program alone (it takes the PLT's relocations for a broken symbol
# table link).
if(NOT WIN32 AND (CMAKE_CXX_COMPILER_TARGET OR CMAKE_OBJCOPY MATCHES "llvm-objcopy"))
  set(binutils_prefix "")
  if(CMAKE_CXX_COMPILER_TARGET)
    set(binutils_prefix ${CMAKE_CXX_COMPILER_TARGET}-)
  endif()
  foreach(tool objcopy strip readelf)
    find_program(gnu_${tool} ${binutils_prefix}${tool} NO_CACHE REQUIRED)
    string(TOUPPER ${tool} name)
    set(CPACK_TYRYMBUM_${name} ${gnu_${tool}})
  endforeach()
endif()
include(CPack)
