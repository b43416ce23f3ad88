# Heap and system-call budgets of the real executable, by valgrind and strace,
# of this tree and of every other Linux tree of this host's processors.
# (Not in a sanitized build, whose run-time allocates and calls on its own.)
set(budgets ${CMAKE_CURRENT_LIST_DIR})
option(TYRYMBUM_BUDGETS "Check the heap and system-call budgets" ON)
if(TYRYMBUM_BUDGETS)
  add_test(NAME budgets COMMAND ${budgets}/check_budgets.sh $<TARGET_FILE:tyrymbum>)
  # The bench runs briefly on this build as it is (and the 32-bit and web
  # builds the test command names): it fails when a floor does not write the
  # game's output or make its reads and writes. Its figures are measured by
  # hand: timings on a shared machine are noise.
  add_test(NAME bench COMMAND ${PROJECT_SOURCE_DIR}/bench/run.sh 2 3)
  set_tests_properties(bench PROPERTIES ENVIRONMENT
    "TYRYMBUM_BENCH_BUILD=${PROJECT_BINARY_DIR}:${TYRYMBUM_LINUX32_BUILD};TYRYMBUM_BENCH_WEB=${TYRYMBUM_WEB_BUILD}")
  # The console's bench, briefly: the screen through the console has the
  # lines of the game's own.
  add_test(NAME bench.console COMMAND ${PROJECT_SOURCE_DIR}/bench/console.sh 2 3)
  set_tests_properties(bench.console PROPERTIES
    ENVIRONMENT TYRYMBUM_BENCH_BUILD=${PROJECT_BINARY_DIR}
    PASS_REGULAR_EXPRESSION "processor time \\| [0-9.]+ ms \\| [0-9.]+ ms \\| -?[0-9.]+ ms")
  # The console: no library, its room stripped, its resident memory.
  add_test(NAME console.budgets COMMAND ${budgets}/check_console.sh
           $<TARGET_FILE:console_launcher> $<TARGET_FILE:tyrymbum>)
endif()
# valgrind and strace run the executables of this host's processors only.
foreach(name IN LISTS linux_trees)
  if(NOT ${name}_launcher)
    add_test(NAME ${name}.budgets COMMAND ${budgets}/check_budgets.sh ${${name}_build}/tyrymbum)
  endif()
  # Its console as this tree's (its resident memory where it runs here).
  if(EXISTS ${${name}_build}/launcher/tyrymbum)
    set(resident_game "")
    if(NOT ${name}_launcher)
      set(resident_game ${${name}_build}/tyrymbum)
    endif()
    add_test(NAME ${name}.console.budgets COMMAND ${budgets}/check_console.sh
             ${${name}_build}/launcher/tyrymbum ${resident_game})
  endif()
  # Its room, as a file and stripped, against this host's game.
  add_test(NAME ${name}.size
    COMMAND ${budgets}/check_size.sh $<TARGET_FILE:tyrymbum> ${${name}_build}/tyrymbum)
endforeach()
