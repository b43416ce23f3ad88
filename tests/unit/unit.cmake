# The unit tests: the runtime over the scripted fake platform, the OSes'
# platform calls over scripted kernels, and the story's variant.
set(unit ${CMAKE_CURRENT_LIST_DIR})
add_executable(unit_tests
  ${unit}/code_page_test.cpp
  ${unit}/cp866_test.cpp
  ${unit}/fault_handler_test.cpp
  ${unit}/injection_test.cpp
  ${unit}/input_test.cpp
  ${unit}/output_test.cpp
  ${unit}/posix_codes_test.cpp
  ${unit}/story_test.cpp)
target_link_libraries(unit_tests PRIVATE game_driver fake_platform test_support posix_codes
                      code_page GTest::gtest_main)
# The code page's tables are held against node's decoding of it.
find_program(NODE_PROGRAM node)
if(NOT NODE_PROGRAM)
  set(NODE_PROGRAM "")
endif()
target_compile_definitions(unit_tests PRIVATE TYRYMBUM_NODE="${NODE_PROGRAM}")
gtest_discover_tests(unit_tests)

# The Linux platform calls, the real file over a scripted kernel.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_executable(linux_io_tests ${unit}/linux_io_test.cpp ${support}/scripted_kernel.cpp
                 ${PROJECT_SOURCE_DIR}/os/linux/linux.cpp)
  target_include_directories(linux_io_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(linux_io_tests PRIVATE project_flags posix_codes GTest::gtest_main)
  gtest_discover_tests(linux_io_tests)
endif()

# The Windows platform calls, the real file built for this host, over a
# scripted kernel32.
add_executable(windows_io_tests ${unit}/windows_io_test.cpp ${support}/scripted_kernel32.cpp
               ${PROJECT_SOURCE_DIR}/os/windows/windows.cpp)
target_include_directories(windows_io_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(windows_io_tests PRIVATE project_flags GTest::gtest_main)
gtest_discover_tests(windows_io_tests)

# The story with one step added by the writer's recipe alone, and the tests
# that read the story run against it: the step list, the table, the names,
# the ways to every ending and the game must all take the step in. (The
# copy, `variant`, and the story's files, `game_files`, serve the other
# suites too.)
set(variant ${CMAKE_CURRENT_BINARY_DIR}/story_variant)
file(GLOB game_files ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.hpp)
set(variant_sources ${variant}/game/story.cpp ${variant}/game/story_names.cpp
    ${variant}/game/main.cpp)
add_custom_command(
  OUTPUT ${variant_sources} ${variant}/game/story.hpp
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/game -DOUTPUT=${variant}
          -P ${unit}/story_variant.cmake
  DEPENDS ${game_files} ${unit}/story_variant.cmake
  COMMENT "Adding a step to a copy of the story")
add_executable(story_variant_tests
  ${unit}/injection_test.cpp
  ${unit}/story_test.cpp
  ${unit}/story_variant_test.cpp
  ${support}/report.cpp
  ${support}/story_paths.cpp
  ${variant_sources})
target_include_directories(story_variant_tests BEFORE PRIVATE ${variant})
target_include_directories(story_variant_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(story_variant_tests PRIVATE console fake_platform GTest::gtest_main)
target_compile_definitions(story_variant_tests PRIVATE
  SESSION_FILE="${CMAKE_CURRENT_SOURCE_DIR}/sessions/every_ending.txt")
# The checked-in session is the real story's; the variant's own test checks
# that it no longer fits.
gtest_discover_tests(story_variant_tests TEST_PREFIX story_variant.
  TEST_FILTER -story.the_checked_in_session_plays_every_ending_once_in_order)
