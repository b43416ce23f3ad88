# cpack --preset windows32-zip
set(preset windows32)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
