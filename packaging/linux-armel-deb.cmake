# cpack --preset linux-armel-deb
set(preset linux-armel)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
