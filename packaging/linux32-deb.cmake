# cpack --preset linux32-deb
set(preset linux32)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
