# cpack --preset linux-armhf-deb
set(preset linux-armhf)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
