# What must stop the build, each case compiled on its own and failing with
# the compiler naming its reason: a text that code page 866 cannot hold or
# one over 255 bytes (texts.cpp), and a story that is no tree, a copy of the
# story with one row of its step list changed (story_fault.cmake), the
# compiler naming the broken rule and the step. The control cases, a text
# and the story's copy unchanged, must compile, so that a failure of the
# others is known to come from their fault. (The story's files, game_files,
# are the unit suite's.)
set(compile_fail ${CMAKE_CURRENT_LIST_DIR})
#
# build_rejects_<case>: builds the case's target in this tree (one at a time:
# they share it), passing where the compiler's output holds `reason`, or,
# with no reason, where the case compiles.
function(add_build_case_test case reason)
  add_test(NAME build_rejects_${case}
    COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${case})
  set_tests_properties(build_rejects_${case} PROPERTIES RESOURCE_LOCK build_tree)
  if(reason)
    set_tests_properties(build_rejects_${case} PROPERTIES PASS_REGULAR_EXPRESSION "${reason}")
  endif()
endfunction()
#   case : what the compiler's output must hold (none: the case compiles)
foreach(text_case
    "0:"
    "1:text_has_a_character_without_a_cp866_byte"
    "2:a message text holds at most 255 bytes")
  string(REPLACE ":" ";" text_case "${text_case}")
  list(GET text_case 0 number)
  list(GET text_case 1 reason)
  add_library(text_case_${number} OBJECT EXCLUDE_FROM_ALL ${compile_fail}/texts.cpp)
  target_compile_definitions(text_case_${number} PRIVATE TEXT_CASE=${number})
  target_link_libraries(text_case_${number} PRIVATE project_flags)
  add_build_case_test(text_case_${number} "${reason}")
endforeach()
#   case : the row as it stands : the row with the fault : what the compiler names
foreach(story_case
    "unchanged:PAUSE(memes, none):PAUSE(memes, none):"
    "answer_leads_nowhere:PROMPT(tunnel, bus, light, boulder):PROMPT(tunnel, bus, light, none):answer_names_no_step_at_tunnel"
    "first_answer_leads_nowhere:PROMPT(tunnel, bus, light, boulder):PROMPT(tunnel, none, light, boulder):answer_names_no_step_at_tunnel"
    "answer_names_an_unknown_step:PROMPT(tunnel, bus, light, boulder):PROMPT(tunnel, bus, light, bowlder):bowlder"
    "step_reached_from_two_places:PROMPT(tunnel, bus, light, boulder):PROMPT(tunnel, bus, light, bus):step_reached_from_two_places_bus"
    "path_that_never_ends:PAUSE(memes, none):PAUSE(memes, opening):path_never_ends_it_loops_back_from_memes"
    "step_that_leads_to_itself:PROMPT(opening, remember, torn_apart, wifi):PROMPT(opening, opening, torn_apart, wifi):path_never_ends_it_loops_back_from_opening"
    "step_not_reached:PAUSE(wifi, first_post):PAUSE(wifi, none):step_not_reached_from_the_opening_first_post"
    "last_step_not_reached:PAUSE(first_post, memes):PAUSE(first_post, none):step_not_reached_from_the_opening_memes")
  string(REPLACE ":" ";" story_case "${story_case}")
  list(GET story_case 0 name)
  list(GET story_case 1 from)
  list(GET story_case 2 to)
  list(GET story_case 3 reason)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/story_case_${name})
  add_custom_command(
    OUTPUT ${copy}/game/story.cpp
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/game -DOUTPUT=${copy}
            -DFROM=${from} -DTO=${to} -P ${compile_fail}/story_fault.cmake
    DEPENDS ${game_files} ${compile_fail}/story_fault.cmake
    COMMENT "A copy of the story with one fault: ${name}"
    VERBATIM)
  add_library(story_case_${name} OBJECT EXCLUDE_FROM_ALL ${copy}/game/story.cpp)
  target_include_directories(story_case_${name} BEFORE PRIVATE ${copy})
  target_link_libraries(story_case_${name} PRIVATE project_flags)
  add_build_case_test(story_case_${name} "${reason}")
endforeach()
