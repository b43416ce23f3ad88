# The package presets' cpack configuration: the build tree's own, once that
# tree is configured; until then, a message that says which build comes
# first. `build` and `preset` name them.
if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/../${build}/CPackConfig.cmake)
  message(FATAL_ERROR "${build}/ is not built yet: build it first with\n"
    "  cmake --preset ${preset} && cmake --build --preset ${preset}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../${build}/CPackConfig.cmake)
