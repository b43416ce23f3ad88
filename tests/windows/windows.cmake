# The Windows trees (their end-to-end tests are the e2e suite's): the
# image's imports, the zip, and the unwind tables of 64-bit Windows code
# (see cpu/*/windows.cmake).
set(windows_checks ${CMAKE_CURRENT_LIST_DIR})
foreach(name IN LISTS windows_trees)
  set(build ${${name}_build})
  add_test(NAME ${name}.imports
    COMMAND ${windows_checks}/check_imports.sh ${${name}_objdump} ${build}/tyrymbum.exe)
  add_test(NAME ${name}.zip COMMAND ${windows_checks}/check_cmd.sh ${build})
  tyrymbum_read_processor(${${name}_processor} tree)
  if(tree_word_size EQUAL 8)
    # The tree's mingw-w64 binutils, by the prefix of their names.
    string(REGEX REPLACE "-objdump$" "" tools ${${name}_objdump})
    add_test(NAME ${name}.unwind
      COMMAND ${windows_checks}/check_unwind.sh ${tools} ${build}/tyrymbum.exe)
  endif()
endforeach()
