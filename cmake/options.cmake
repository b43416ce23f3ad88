# Every option that the build gives the compiler and the linker.

# A WebAssembly build (wasm_build, for every CMake file of the project) has no
# frame pointers to keep: its host owns the stack.
set(wasm_build OFF)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "wasm32")
  set(wasm_build ON)
endif()
# Whether the game converts on a UTF-8 terminal itself (Linux; set below).
set(utf8_terminals OFF)
# The build's processor, its facts and its own options (cmake/processor.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/processor.cmake)

# Every build keeps frame pointers (the run-time error report walks them) and
# is linked at a fixed address, so the addresses in a report can be looked up
# in the executable as they stand.
# DWARF 4: the valgrind of this distribution cannot read what clang emits by default.
# No compiler version string in the executables either.
add_compile_options(-Wall -Wextra -Werror -gdwarf-4 -fno-ident)
if(NOT wasm_build)
  add_compile_options(-fno-omit-frame-pointer -mno-omit-leaf-frame-pointer)
  # The link-time optimiser compiles again at the link, and needs telling too.
  add_link_options(-fno-ident)
endif()
if(wasm_build)
  # Built for size; block copies as the memory.copy instruction, not as
  # calls to a C library, and the stack pointer a global the host may set.
  add_compile_options(-Oz -mbulk-memory -mmutable-globals)
  # Compiled again as a whole at the link (wasm-ld takes the compiler's
  # bitcode as it is): a story line's write is then one routine of the
  # module, not four, and the module is the smaller for it.
  add_compile_options(-flto)
  # Held to its size like the Windows executables: the story table's loop,
  # not code per step. Its budget has room for the shortcuts of a story
  # line (its line end stored after it, one write from where it is stored)
  # and of the usual answer line, which the host calls the module for.
  add_compile_definitions(TYRYMBUM_BUILT_FOR_SIZE=1 TYRYMBUM_COMMON_CASES_FIRST=1
                          TYRYMBUM_HOT_LOOPS_APART=1)
elseif(WIN32)
  # Built for size, with data aligned only as far as its types need, and
  # data of the image addressed directly (the small code model), not
  # through pointers of its own.
  add_compile_options(-Oz -malign-data=abi)
  # No shortcuts for the common cases: the story stores no line ends after
  # its texts, every line is copied into the stream's buffer, and the image
  # is the smaller for it.
  add_compile_definitions(TYRYMBUM_BUILT_FOR_SIZE=1)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_compile_options(-mcmodel=small)
  else()
    # 32-bit Windows dispatches exceptions by its own chain, and the walk
    # follows frame pointers: no DWARF unwind tables are needed.
    add_compile_options(-fno-asynchronous-unwind-tables -fno-unwind-tables)
    add_link_options(-fno-asynchronous-unwind-tables -fno-unwind-tables)
  endif()
else()
  add_compile_options(-fno-pie)
  add_link_options(-no-pie)
  # A Linux game started by the UTF-8 console on the player's own terminal
  # writes and reads UTF-8 there itself (console/utf8_terminal.cpp, in the
  # console library of these trees alone).
  set(utf8_terminals ON)
  add_compile_definitions(TYRYMBUM_UTF8_TERMINALS=1)
endif()

# The same commit builds the same bytes in any directory: the debug
# information names the source tree /usr/src/tyrymbum (and a build tree
# outside it /usr/src/tyrymbum-build), also in what the link-time optimiser
# compiles at the link; the Windows images carry no link time.
set(prefix_maps -ffile-prefix-map=${PROJECT_SOURCE_DIR}=/usr/src/tyrymbum)
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${PROJECT_BINARY_DIR} NORMALIZE build_inside_source)
if(NOT build_inside_source)
  list(APPEND prefix_maps -ffile-prefix-map=${PROJECT_BINARY_DIR}=/usr/src/tyrymbum-build)
endif()
add_compile_options(${prefix_maps})
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
  # (CMake's makefiles escape a `$` in the response file of the include
  # folders as in a make rule, which the compiler reads as it stands: the
  # folders of a tree whose path holds a `$` would be none. On the command
  # line, make takes the escape away.)
  set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)
endif()

# Linux builds of the game are optimised across files, so that a line's one
# write system call sits inline in the routine that writes the line (a
# sanitized build is left as it is). Not the Windows builds: the debug
# information of mingw-w64's link-time optimiser names no routines.
if(NOT WIN32 AND NOT wasm_build AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT link_time_optimisation OUTPUT why LANGUAGES CXX)
  if(link_time_optimisation)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
    # g++ runs the parts of a partitioned link through make and a shell,
    # each option pasted in single quotes: a prefix map's path that holds a
    # quote or `$(` breaks the link or runs as a command. Its link takes no
    # path, then: the unit it compiles names its directory by the working
    # directory's name that the kernel gives every process, the same in
    # every tree (GCC takes PWD for the directory when PWD names it).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set(CMAKE_CXX_LINKER_LAUNCHER env PWD=/proc/self/cwd)
      set(link_prefix_maps OFF)
    endif()
  else()
    message(STATUS "No link-time optimisation: ${why}")
  endif()
endif()

if(NOT WIN32 AND NOT wasm_build AND NOT link_prefix_maps STREQUAL "OFF")
  add_link_options(${prefix_maps})
endif()

# The runtime and the game: no exceptions, no run-time type information and
# nothing of the C++ library at run time, so the process allocates nothing.
# No sibling calls either: a routine that ends by calling check_io must keep
# its frame, or the report would name its caller as the detecting routine.
add_library(project_flags INTERFACE)
target_compile_options(project_flags INTERFACE -fno-exceptions -fno-rtti -fno-optimize-sibling-calls)
target_include_directories(project_flags INTERFACE ${PROJECT_SOURCE_DIR})

# What an executable over the platform layer is linked with.
add_library(executable_flags INTERFACE)
if(WIN32)
  # A console-subsystem program with its own entry point, no C run-time
  # library and nothing but kernel32, at a fixed image base so that report
  # addresses can be looked up in the file as they stand. A 32-bit image
  # names the entry as its C symbol, with a leading underscore.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(entry_symbol _entry)
  else()
    set(entry_symbol entry)
    target_link_options(executable_flags INTERFACE -Wl,--disable-high-entropy-va)
  endif()
  # No relocations either: the image is never moved from its base.
  target_link_options(executable_flags INTERFACE
    -nostdlib -nostartfiles -Wl,-e,${entry_symbol} -Wl,--subsystem,console
    -Wl,--disable-dynamicbase -Wl,--disable-reloc-section)
  target_link_libraries(executable_flags INTERFACE kernel32)
elseif(wasm_build)
  # A module of its own code and nothing else, entered through its exports.
  # The stack lies below the data, so that running past its end traps at
  # once rather than overwriting data. The host resets the stack pointer
  # after a trap, before it calls back into the module.
  target_link_options(executable_flags INTERFACE
    --no-entry --stack-first "SHELL:-z stack-size=65536" --export=__stack_pointer)
else()
  # Keep the C++ library out of the process: it would allocate at start-up.
  # Every symbol bound at start-up, and the relocated data read-only then.
  target_link_options(executable_flags INTERFACE -Wl,--as-needed -Wl,-z,now -Wl,-z,relro)
endif()

# The Windows game is compiled as one unit of all its files, with the block
# copies that the compiler calls (platform/memory.cpp): it must not turn
# their loops into such calls.
set(platform_compile_options)
if(WIN32)
  set(platform_compile_options -fno-tree-loop-distribute-patterns)
endif()
