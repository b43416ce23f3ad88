# cpack --preset linux-ppc64el-deb
set(preset linux-ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
