# What a porter meets: configure's word on a processor's description (each
# fact left out in turn, a processor with no description, a variant).
add_test(NAME porting.descriptions
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
          -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/porting_scratch
          -P ${CMAKE_CURRENT_LIST_DIR}/check_descriptions.cmake)
# And what configure says when the build's own processor folder lacks a file.
add_test(NAME porting.missing_files
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
          -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/porting_missing -DPROCESSOR=${processor}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_missing_files.cmake)
