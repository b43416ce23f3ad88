# cpack --preset windows32-zip
set(build build-windows32)
set(preset windows32)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
