# The release step twice, in two clones of the head commit: the same bytes.
# Only with the test command's other build trees, which need the same tools.
find_program(GIT git)
if(GIT AND TYRYMBUM_WINDOWS_BUILD AND TYRYMBUM_WEB_BUILD AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  add_test(NAME release.reproducible
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_reproducible.sh ${PROJECT_SOURCE_DIR})
  # The longest test of all, two builds of four trees each (its release step
  # builds them at once): it starts first, beside the others, and CTest
  # counts it as two of its jobs.
  set_tests_properties(release.reproducible PROPERTIES TIMEOUT 2400 COST 1000 PROCESSORS 2)
endif()
