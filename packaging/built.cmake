# The package presets' cpack configuration: the build tree's own. A tree
# not yet configured is configured first, as its preset says; cpack then
# builds what it packages. `preset` names the configure preset; its tree is
# build/ for `default`, else build-PRESET/. When the configure step fails,
# its messages and ours end the run, with status 1 and no generator.
set(source ${CMAKE_CURRENT_LIST_DIR}/..)
if(preset STREQUAL "default")
  set(tree ${source}/build)
else()
  set(tree ${source}/build-${preset})
endif()
if(NOT EXISTS ${tree}/CPackConfig.cmake)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${preset} WORKING_DIRECTORY ${source}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT EXISTS ${tree}/CPackConfig.cmake)
    set(CPACK_GENERATOR ";")
    message(NOTICE "${output}")
    message(FATAL_ERROR "The ${preset} tree could not be configured: see above, or run\n"
      "  cmake --preset ${preset}")
  endif()
endif()
include(${tree}/CPackConfig.cmake)
