# What the suites share: the runtime over the scripted fake platform, and
# test data with one source: the report parser, and the way to every ending
# computed from the story table.
set(support ${CMAKE_CURRENT_LIST_DIR})
add_library(fake_platform STATIC ${support}/fake_platform.cpp)
target_include_directories(fake_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(fake_platform PUBLIC project_flags)

add_library(test_support STATIC ${support}/report.cpp ${support}/story_paths.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_support PRIVATE story)
target_compile_definitions(test_support PUBLIC
  SESSION_FILE="${CMAKE_CURRENT_SOURCE_DIR}/sessions/every_ending.txt")
