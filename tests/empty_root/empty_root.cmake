# The game on any Linux: every ending from a root that holds only the
# executable, and every end-to-end test with each program run so. (Not a
# sanitized build's, whose run-time is the C library's.)
set(empty_root ${CMAKE_CURRENT_LIST_DIR})
# add_empty_root_e2e_tests(NAME PROCESSOR GAME FAULT_PROGRAM ADDR2LINE): the
# end-to-end tests NAME.*, each program run from a root of its own that holds
# nothing but it (the roots made by the test NAME.make_roots first).
function(add_empty_root_e2e_tests name processor game fault_program addr2line)
  set(roots ${CMAKE_CURRENT_BINARY_DIR}/${name}_roots)
  add_test(NAME ${name}.make_roots
    COMMAND sh -c "rm -rf \"$1\" && for p in \"$2\" \"$3\"; do r=\"$1/$(basename \"$p\")\" && mkdir -p \"$r\" && cp \"$p\" \"$r/program\"; done"
            make_roots ${roots} ${game} ${fault_program})
  set_tests_properties(${name}.make_roots PROPERTIES FIXTURES_SETUP ${name}_roots)
  string(REPLACE "." "_" target_name ${name})
  add_e2e_tests(e2e_tests_${target_name} ${processor} linux ${game} ${fault_program}
    ${empty_root}/in_empty_root.sh ${addr2line}
    TEST_PREFIX ${name}.
    PROPERTIES ENVIRONMENT TYRYMBUM_EMPTY_ROOTS=${roots} FIXTURES_REQUIRED ${name}_roots)
endfunction()

set(empty_root_check ${empty_root}/check_empty_root.sh)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_test(NAME empty_root COMMAND ${empty_root_check} $<TARGET_FILE:tyrymbum>)
  add_empty_root_e2e_tests(empty_root ${processor} $<TARGET_FILE:tyrymbum>
    $<TARGET_FILE:fault_program> ${processor_addr2line})
  add_dependencies(e2e_tests_empty_root tyrymbum fault_program)
endif()

# Every other Linux tree's game so, under qemu-user with no library path; and
# on this host's processors every end-to-end test so.
foreach(name IN LISTS linux_trees)
  set(build ${${name}_build})
  add_test(NAME ${name}.empty_root COMMAND ${empty_root_check} ${build}/tyrymbum ${${name}_launcher})
  if(NOT ${name}_launcher)
    add_empty_root_e2e_tests(${name}.empty_root ${${name}_processor} ${build}/tyrymbum
      ${build}/fault_program ${${name}_addr2line})
  endif()
endforeach()
