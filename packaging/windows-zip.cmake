# cpack --preset windows-zip
set(build build-windows)
set(preset windows)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
