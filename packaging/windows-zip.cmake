# cpack --preset windows-zip
set(preset windows)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
