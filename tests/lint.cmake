# The checks of the whole tree's sources (no folder of their own): the
# layout of every file, and static analysis with the checked-in .clang-tidy
# and .cppcheck-suppressions. The source folders, once:
set(source_folders console platform os cpu utf8_console web game tests tools bench)
list(TRANSFORM source_folders PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE source_paths)

# Every C++ file, and the bench's C, as the repository's .clang-format lays it out.
find_program(CLANG_FORMAT clang-format)
if(CLANG_FORMAT)
  set(formatted_patterns)
  foreach(folder IN LISTS source_paths)
    list(APPEND formatted_patterns ${folder}/*.[ch]pp)
  endforeach()
  file(GLOB_RECURSE formatted_sources CONFIGURE_DEPENDS ${formatted_patterns}
       ${PROJECT_SOURCE_DIR}/bench/*.[ch])
  add_test(NAME format COMMAND ${CLANG_FORMAT} --dry-run -Werror ${formatted_sources})
endif()

option(TYRYMBUM_LINT "Run clang-tidy and cppcheck as tests" ON)
find_program(CLANG_TIDY clang-tidy)
find_program(CPPCHECK cppcheck)
if(TYRYMBUM_LINT AND CLANG_TIDY)
  set(tidy_patterns)
  foreach(folder IN LISTS source_paths)
    list(APPEND tidy_patterns ${folder}/*.cpp)
  endforeach()
  file(GLOB_RECURSE tidy_sources CONFIGURE_DEPENDS ${tidy_patterns})
  # Matched by their names in the tree: the tree's own path may hold what a
  # regular expression reads as its own (a checkout under "a$(b)c").
  set(tidy_names)
  foreach(source IN LISTS tidy_sources)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
    list(APPEND tidy_names ${name})
  endforeach()
  # Not here: the files of a processor and of the platform layer, which each
  # tree compiles for its own (see below); the other OSes' (the Windows
  # platform file needs the cross compiler's headers; cppcheck reads it);
  # the web host's and the bench's, which only their builds compile; the
  # texts that must not compile; and the fuzz targets, which only the fuzz
  # build compiles (the fuzz test below reads them with plain flags).
  list(FILTER tidy_names EXCLUDE REGEX "^(cpu|platform|web|bench|os/posix|os/windows|os/wasm)/")
  list(FILTER tidy_names EXCLUDE REGEX "compile_fail|tests/fuzz/|web_fault_program")
  # One test a file, so that CTest runs them side by side.
  foreach(name IN LISTS tidy_names)
    # The g++ build's link-time optimisation flags mean nothing to clang.
    add_test(NAME clang_tidy.${name} COMMAND ${CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet
            --extra-arg=-Wno-ignored-optimization-argument ${PROJECT_SOURCE_DIR}/${name})
  endforeach()
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*.cpp)
  add_test(NAME clang_tidy.tests/fuzz
    COMMAND ${CLANG_TIDY} --quiet ${fuzz_sources} -- -std=c++20 -I${PROJECT_SOURCE_DIR}
            -I${PROJECT_SOURCE_DIR}/tests)
  # The files of a processor's folder and of its family that a Linux tree
  # builds, with that tree's own compile commands: this tree's, and each
  # other Linux tree's (clang_tidy.<tree>.<file>), so that a file built only
  # for another processor is read too. (The Windows pair files are left to
  # cppcheck: they need the cross compiler's headers. A frame offset of the
  # description, defined on the command line, may be negative, which
  # bugprone-macro-parentheses would take for a macro of the code.)
  function(add_processor_tidy_tests processor build prefix)
    tyrymbum_read_processor(${processor} tidied)
    file(GLOB files ${tidied_dir}/*.cpp)
    if(tidied_family)
      list(APPEND files ${PROJECT_SOURCE_DIR}/cpu/${tidied_family}/${tidied_family}.cpp)
    endif()
    list(FILTER files EXCLUDE REGEX "/windows[^/]*\\.cpp$")
    foreach(source IN LISTS files)
      file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
      add_test(NAME clang_tidy.${prefix}${name} COMMAND ${CLANG_TIDY} -p ${build} --quiet
               --checks=-bugprone-macro-parentheses
               --extra-arg=-Wno-ignored-optimization-argument ${source})
    endforeach()
  endfunction()
  add_processor_tidy_tests(${processor} ${PROJECT_BINARY_DIR} "")
  foreach(name IN LISTS linux_trees)
    add_processor_tidy_tests(${${name}_processor} ${${name}_build} ${name}.)
  endforeach()
  # The web runner's start, which only a web tree builds, for this machine.
  if(EXISTS ${processor_dir}/linux_entry.cpp)
    add_test(NAME clang_tidy.web/runner_start.cpp
      COMMAND ${CLANG_TIDY} --quiet ${PROJECT_SOURCE_DIR}/web/runner_start.cpp -- -std=c++20
              -I${PROJECT_SOURCE_DIR} -I${processor_dir} -DTYRYMBUM_NODE="node")
  endif()
endif()
# cppcheck reads every folder but the bench's C.
if(TYRYMBUM_LINT AND CPPCHECK)
  set(checked_paths ${source_paths})
  list(FILTER checked_paths EXCLUDE REGEX "/bench$")
  add_test(NAME cppcheck
    COMMAND ${CPPCHECK} --enable=warning,performance,portability --library=googletest
            --inline-suppr --suppressions-list=${PROJECT_SOURCE_DIR}/.cppcheck-suppressions
            --error-exitcode=1 --std=c++20 --quiet -I ${PROJECT_SOURCE_DIR} ${checked_paths})
endif()
