# The web products of a WebAssembly build: each module made able to wait for
# input (binaryen's asyncify, on the read import), the command-line runner
# beside it, and the page.
find_program(WASM_OPT wasm-opt REQUIRED)
find_program(NODE node REQUIRED)

# The codes the host's JavaScript shares with the C++ code, printed by a
# program of this machine's own from their C++ definitions.
find_program(HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(host_codes_program ${PROJECT_BINARY_DIR}/host_codes)
set(host_codes ${PROJECT_BINARY_DIR}/host_codes.mjs)
add_custom_command(OUTPUT ${host_codes_program} ${host_codes}
  COMMAND ${HOST_CXX} -std=c++20 -Wall -Wextra -Werror -O1 -I${PROJECT_SOURCE_DIR}
          -o ${host_codes_program} ${CMAKE_CURRENT_LIST_DIR}/host_codes.cpp
          ${PROJECT_SOURCE_DIR}/os/posix/posix_codes.cpp
  COMMAND ${host_codes_program} ${host_codes}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/host_codes.cpp ${PROJECT_SOURCE_DIR}/os/posix/posix_codes.cpp
          ${PROJECT_SOURCE_DIR}/os/posix/posix_codes.hpp ${PROJECT_SOURCE_DIR}/platform/codes.hpp
          ${PROJECT_SOURCE_DIR}/os/wasm/wasm_host.hpp ${PROJECT_SOURCE_DIR}/console/status_meanings.hpp
          ${PROJECT_SOURCE_DIR}/console/text_stream.hpp
  VERBATIM)
add_custom_target(web_host_codes DEPENDS ${host_codes})

# What the page knows of the story (its endings) and of the code page,
# printed by a program of this machine's own from the story table.
set(page_story_program ${PROJECT_BINARY_DIR}/page_story)
set(page_story ${PROJECT_BINARY_DIR}/page_story.mjs)
add_custom_command(OUTPUT ${page_story_program} ${page_story}
  COMMAND ${HOST_CXX} -std=c++20 -Wall -Wextra -Werror -O1 -I${PROJECT_SOURCE_DIR}
          -o ${page_story_program} ${CMAKE_CURRENT_LIST_DIR}/page_story.cpp
          ${PROJECT_SOURCE_DIR}/game/story.cpp ${PROJECT_SOURCE_DIR}/game/story_names.cpp
  COMMAND ${page_story_program} ${page_story}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/page_story.cpp ${PROJECT_SOURCE_DIR}/game/story.cpp
          ${PROJECT_SOURCE_DIR}/game/story_names.cpp ${PROJECT_SOURCE_DIR}/game/story.hpp
          ${PROJECT_SOURCE_DIR}/game/cp866.hpp ${PROJECT_SOURCE_DIR}/console/code_page.hpp
          ${PROJECT_SOURCE_DIR}/console/message_text.hpp
  VERBATIM)
add_custom_target(web_page_story DEPENDS ${page_story})

# The command-line runner's start (runner_start.cpp), which the runners' first
# line names: a static program of this machine's own, with no C library,
# over the pair's entry and system calls of the machine's processor. (In a
# function: the descriptions it reads stay out of the tree's own variables.)
function(add_runner_start)
  if(NOT CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
    return()
  endif()
  tyrymbum_find_processor(host "${CMAKE_HOST_SYSTEM_PROCESSOR}" "")
  if(host AND EXISTS ${host_dir}/linux_entry.cpp)
    # The processor's options for every program (not the game's own).
    set(start_options ${host_compile_options} -Wl,-e,${host_linux_entry})
    set(processor_dir ${host_dir})
    set(runner_start ${PROJECT_BINARY_DIR}/runner_start)
    set(start_sources ${CMAKE_CURRENT_LIST_DIR}/runner_start.cpp
        ${PROJECT_SOURCE_DIR}/os/linux/entry.cpp ${PROJECT_SOURCE_DIR}/os/linux/kernel.cpp
        ${processor_dir}/linux_entry.cpp)
    # The headers they take, the kernel's signal layouts among them.
    file(GLOB start_headers ${PROJECT_SOURCE_DIR}/os/linux/*.hpp
         ${PROJECT_SOURCE_DIR}/os/linux/generic/*.hpp ${processor_dir}/linux_*.hpp)
    # The start; the folder's program (tyrymbum), the same start playing the
    # runner beside itself (1); and two of the start for the tests of its
    # failed exec, each naming in place of node what cannot be run: a file
    # that is not there, and a folder. -O1 and no built-in routines: no loop
    # is made a call to a copy routine that the program, with no C library,
    # does not have.
    set(tests_dir ${PROJECT_BINARY_DIR}/tests)
    set(starts runner_start ${NODE} 0
        tyrymbum ${NODE} 1
        tests/runner_start_without_node ${tests_dir}/no-node-here 0
        tests/runner_start_with_a_folder_for_node ${tests_dir} 0)
    set(start_programs "")
    while(starts)
      list(POP_FRONT starts name node beside)
      set(program ${PROJECT_BINARY_DIR}/${name})
      # (The custom target depends on a mark made with each: a dependence
      # on the file tyrymbum itself would be taken as one on the game's
      # target of that name.)
      string(MAKE_C_IDENTIFIER ${name} mark)
      set(made ${PROJECT_BINARY_DIR}/CMakeFiles/${mark}.made)
      list(APPEND start_programs ${made})
      add_custom_command(OUTPUT ${program} ${made}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${tests_dir}
        COMMAND ${HOST_CXX} -std=c++20 -Wall -Wextra -Werror -O1 -fno-builtin -fno-exceptions
                -fno-rtti -fno-asynchronous-unwind-tables -fno-stack-protector -fno-pie
                -static -nostdlib -nostartfiles ${start_options}
                -I${PROJECT_SOURCE_DIR} -I${processor_dir} -I${PROJECT_SOURCE_DIR}/os/linux/generic
                "-DTYRYMBUM_NODE=\"${node}\"" -DTYRYMBUM_RUNNER_BESIDE=${beside}
                -o ${program} ${start_sources}
        COMMAND ${CMAKE_COMMAND} -E touch ${made}
        DEPENDS ${start_sources} ${start_headers} ${CMAKE_CURRENT_LIST_DIR}/web.cmake
        VERBATIM)
    endwhile()
    add_custom_target(web_runner_start ALL DEPENDS ${start_programs})
    set(runner_start ${runner_start} PARENT_SCOPE)
  endif()
endfunction()
set(runner_start "")
add_runner_start()
if(NOT runner_start)
  message(STATUS "No command-line runner: its start is a program for a Linux machine whose "
                 "processor has the game's own Linux entry (cpu/<processor>/linux_entry.cpp)")
endif()

# `target` links to TARGET.linked; its products are TARGET.debug.wasm, the
# module with its debug information and the names of its routines (what
# wasm-objdump and tools/wasm-addr2line.sh read), TARGET.wasm, the same code
# as the host runs it, with none of that, TARGET.mjs, and the page
# TARGET.html.
function(add_web_program target)
  set(web_sources ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(host_codes ${PROJECT_BINARY_DIR}/host_codes.mjs)
  # The module is made after the link, so a change of the script that makes
  # it links again.
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${target}.linked
                        LINK_DEPENDS ${web_sources}/bundle.mjs)
  set(module ${PROJECT_BINARY_DIR}/${target})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${WASM_OPT} $<TARGET_FILE:${target}> -o ${module}.debug.wasm -g
            --enable-bulk-memory --enable-mutable-globals
            --asyncify --pass-arg=asyncify-imports@host.read
            --pass-arg=asyncify-ignore-indirect -Oz
    COMMAND ${NODE} ${web_sources}/bundle.mjs module ${module}.wasm ${module}.debug.wasm
    VERBATIM)
  if(runner_start)
    set(runner ${PROJECT_BINARY_DIR}/${target}.mjs)
    add_custom_command(OUTPUT ${runner}
      COMMAND ${NODE} ${web_sources}/bundle.mjs runner ${runner} ${runner_start}
              ${host_codes} ${web_sources}/host.mjs ${web_sources}/runner.mjs
      DEPENDS ${web_sources}/bundle.mjs ${runner_start} ${host_codes}
              ${web_sources}/host.mjs ${web_sources}/runner.mjs
      VERBATIM)
    add_custom_target(${target}_runner ALL DEPENDS ${runner})
    add_dependencies(${target}_runner web_host_codes web_runner_start)
  endif()

  # The page: one HTML file with its script and the module inlined. Its
  # script is its files by job, each after those it imports.
  set(page_story ${PROJECT_BINARY_DIR}/page_story.mjs)
  set(page ${PROJECT_BINARY_DIR}/${target}.html)
  set(page_scripts ${host_codes} ${page_story} ${web_sources}/host.mjs)
  foreach(job text prefs endings lines bytes run place field app)
    list(APPEND page_scripts ${web_sources}/page_${job}.mjs)
  endforeach()
  list(APPEND page_scripts ${web_sources}/page.mjs)
  add_custom_command(OUTPUT ${page}
    COMMAND ${NODE} ${web_sources}/bundle.mjs page ${page} ${web_sources}/page.html
            ${PROJECT_BINARY_DIR}/${target}.wasm ${page_scripts}
    DEPENDS ${target} ${web_sources}/bundle.mjs ${web_sources}/page.html ${page_scripts}
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${page})
  add_dependencies(${target}_page web_host_codes web_page_story)
  # The game's page is also an app where a web server serves it: beside it,
  # its manifest, its icon and its service worker.
  if(target STREQUAL "tyrymbum")
    set(icons ${PROJECT_SOURCE_DIR}/packaging/desktop/tyrymbum.svg
        ${PROJECT_SOURCE_DIR}/packaging/desktop/tyrymbum.png)
    set(app_files ${PROJECT_BINARY_DIR}/tyrymbum.webmanifest ${PROJECT_BINARY_DIR}/tyrymbum-sw.js
        ${PROJECT_BINARY_DIR}/tyrymbum-icon.svg ${PROJECT_BINARY_DIR}/tyrymbum-icon.png)
    add_custom_command(OUTPUT ${app_files}
      COMMAND ${NODE} ${web_sources}/bundle.mjs app ${PROJECT_BINARY_DIR} ${page}
              ${web_sources}/page.webmanifest ${web_sources}/page_worker.js ${icons}
      DEPENDS ${page} ${web_sources}/bundle.mjs ${web_sources}/page.webmanifest
              ${web_sources}/page_worker.js ${icons}
      VERBATIM)
    add_custom_target(${target}_app ALL DEPENDS ${app_files})
    add_dependencies(${target}_app ${target}_page)
  endif()
endfunction()
