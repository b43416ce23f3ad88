# The story map tool prints every step and every way on; and the map of the
# story with the added step (the unit suite's variant) shows the step, and
# the tree still holds.
set(tool_checks ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME story_map COMMAND ${tool_checks}/check_story_map.sh $<TARGET_FILE:story_map>
          ${PROJECT_SOURCE_DIR}/docs/story.dot)
add_executable(story_map_variant ${PROJECT_SOURCE_DIR}/tools/story_map.cpp
  ${variant}/game/story.cpp ${variant}/game/story_names.cpp)
target_include_directories(story_map_variant BEFORE PRIVATE ${variant})
target_link_libraries(story_map_variant PRIVATE project_flags)
add_test(NAME story_variant.map
  COMMAND ${tool_checks}/check_story_map.sh $<TARGET_FILE:story_map_variant> ""
          "  bus -> afterlife [label=\"any line\"];")

# The play and install commands' own answers, with stand-ins for the tools
# they call.
add_test(NAME tools.scripts COMMAND ${tool_checks}/check_scripts.sh ${PROJECT_SOURCE_DIR})
