# The build's processor (cpu/<name>/, the first of cpu/processors.cmake whose
# description matches CMAKE_SYSTEM_PROCESSOR and the pointer size), its facts
# as processor_<fact> for every CMake file of the tree; and its options,
# which reach the compiler and the linker by this one route: those of its
# description's processor_compile_options for every file of the tree,
# processor_game_compile_options for the game and the programs over its
# runtime alone (tyrymbum_add_game_options, called by the top CMakeLists.txt
# once they are all defined). A WebAssembly build has no processor.
include(${PROJECT_SOURCE_DIR}/cpu/description.cmake)
if(wasm_build)
  set(processor "")
  set(processor_dir "")
  set(processor_game_compile_options "")
else()
  tyrymbum_select_processor(processor)
  add_compile_options(${processor_compile_options})
  add_link_options(${processor_compile_options})
endif()
# The processor this tree builds for, for the tests of another tree that run
# its executables.
set(TYRYMBUM_PROCESSOR "${processor}" CACHE INTERNAL "The processor of this build (cpu/processors.cmake)")

# The game's own options on each of `targets` (its libraries and programs).
function(tyrymbum_add_game_options)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE ${processor_game_compile_options})
      target_link_options(${target} PRIVATE ${processor_game_compile_options})
    endif()
  endforeach()
endfunction()
