# cpack --preset deb
set(build build)
set(preset default)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
