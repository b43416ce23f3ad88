# Cross build for Windows on one of its processors (TYRYMBUM_CROSS_PROCESSOR:
# a folder of cpu/, whose pair file cpu/<processor>/windows.cmake names the
# mingw-w64 triple) with the mingw-w64 toolchain of Debian.
include(${CMAKE_CURRENT_LIST_DIR}/../cpu/${TYRYMBUM_CROSS_PROCESSOR}/windows.cmake)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TYRYMBUM_CROSS_PROCESSOR)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TYRYMBUM_CROSS_PROCESSOR})
set(triple ${pair_mingw_triple})
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_OBJCOPY ${triple}-objcopy)
set(CMAKE_STRIP ${triple}-strip)
