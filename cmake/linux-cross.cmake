# Cross build for Linux on another processor (TYRYMBUM_CROSS_PROCESSOR:
# aarch64 or riscv64) with clang, the cross C library of Debian and the
# cross binutils' linker. The executables are linked statically, so that
# qemu-user runs them with no C library of their processor installed, and
# the build runs its own tools through qemu-user too.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TYRYMBUM_CROSS_PROCESSOR})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TYRYMBUM_CROSS_PROCESSOR)
set(triple ${TYRYMBUM_CROSS_PROCESSOR}-linux-gnu)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${triple})
# (clang finds no use at a static link for two of the options that every
# Linux build links with, and says so.)
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "--ld-path=/usr/bin/${triple}-ld -static -Wno-unused-command-line-argument")
if(TYRYMBUM_CROSS_PROCESSOR STREQUAL "riscv64")
  # Without the linker's relaxation of calls: it shortens code after the
  # compiler has written the sizes of routines into the debug information,
  # and addr2line would then name no routine for the later part of one.
  set(CMAKE_CXX_FLAGS_INIT "-mno-relax")
endif()
# The same bytes in any directory: see cmake/relative-source.sh.
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/relative-source.sh)
set(CMAKE_AR /usr/bin/${triple}-ar)
set(CMAKE_RANLIB /usr/bin/${triple}-ranlib)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${TYRYMBUM_CROSS_PROCESSOR})
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
