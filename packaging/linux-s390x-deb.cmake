# cpack --preset linux-s390x-deb
set(preset linux-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
