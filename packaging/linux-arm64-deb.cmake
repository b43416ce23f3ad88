# cpack --preset linux-arm64-deb
set(preset linux-arm64)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
