# cpack --preset deb
set(preset default)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
