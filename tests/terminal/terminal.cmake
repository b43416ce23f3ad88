# The game on a UTF-8 terminal, through the play command's console, in tmux.
find_program(TMUX tmux)
if(TMUX)
  add_test(NAME terminal
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_terminal.sh ${PROJECT_BINARY_DIR}/launcher/tyrymbum
            $<TARGET_FILE:tyrymbum>)
endif()

# The console on pseudo-terminals of the test's own, driven from Python: the
# signals, the typed input, the start-up and the jobs of an interactive dash,
# each a table of cases, each bounded; and each system call failed in turn.
find_program(PYTHON3 python3)
if(PYTHON3)
  foreach(group signals input start jobs calls)
    add_test(NAME terminal.console.${group}
      COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/console_cases.py
              ${PROJECT_BINARY_DIR}/launcher/tyrymbum $<TARGET_FILE:tyrymbum> ${group})
    set_tests_properties(terminal.console.${group} PROPERTIES TIMEOUT 180)
    if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
      set_tests_properties(terminal.console.${group} PROPERTIES ENVIRONMENT TYRYMBUM_GAME_SANITIZED=1)
    endif()
  endforeach()
endif()

# Every other Linux tree of this host's processors: its UTF-8 console, each
# system call failed in turn.
if(PYTHON3)
  foreach(name IN LISTS linux_trees)
    if(NOT ${name}_launcher AND EXISTS ${${name}_build}/launcher/tyrymbum)
      add_test(NAME ${name}.terminal.console.calls
        COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/console_cases.py
                ${${name}_build}/launcher/tyrymbum ${${name}_build}/tyrymbum calls)
      set_tests_properties(${name}.terminal.console.calls PROPERTIES TIMEOUT 180)
    endif()
  endforeach()
endif()
