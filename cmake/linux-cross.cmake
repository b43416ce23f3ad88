# Cross build for Linux on another processor (TYRYMBUM_CROSS_PROCESSOR: a
# processor of cpu/processors.cmake, whose description gives the GNU triple,
# the link options and the qemu-user program) with clang, the cross C
# library of Debian and the cross binutils' linker. The executables are linked statically, so that
# qemu-user runs them with no C library of their processor installed, and
# the build runs its own tools through qemu-user too.
include(${CMAKE_CURRENT_LIST_DIR}/../cpu/description.cmake)
tyrymbum_read_processor(${TYRYMBUM_CROSS_PROCESSOR} cross)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TYRYMBUM_CROSS_PROCESSOR})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TYRYMBUM_CROSS_PROCESSOR)
set(triple ${cross_gnu_triple})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${triple})
# (clang finds no use at a static link for two of the options that every
# Linux build links with, and says so.)
# The description's link options come after the default linker's path, and
# may name another.
string(REPLACE ";" " " link_options "${cross_cross_link_options}")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "--ld-path=/usr/bin/${triple}-ld ${link_options} -static -Wno-unused-command-line-argument")
# (Its compile options reach the compiler as every build's do: see
# cmake/processor.cmake.)
# The same bytes in any directory: see cmake/relative-source.sh.
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/relative-source.sh)
set(CMAKE_AR /usr/bin/${triple}-ar)
set(CMAKE_RANLIB /usr/bin/${triple}-ranlib)
set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_qemu})
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
