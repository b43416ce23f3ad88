# cpack --preset linux-riscv64-deb
set(preset linux-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
