# Build for WebAssembly with clang and wasm-ld, freestanding: the C and C++
# library headers of Debian's WebAssembly packages are compiled against, and
# nothing of either library is linked.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
# The compiler check links no program: there is no start-up code to link.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Modules are linked by wasm-ld itself: the compiler's driver would run any
# wasm-opt it finds over the result, which drops the names of the routines.
find_program(CMAKE_LINKER NAMES wasm-ld wasm-ld-14 REQUIRED)
set(CMAKE_CXX_LINK_EXECUTABLE "<CMAKE_LINKER> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
