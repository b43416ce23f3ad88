# The WebAssembly build, when the test command names it (its end-to-end
# tests are the e2e suite's): its module's imports and size, the codes it
# shares, and its page in headless Chromium and Firefox (played, and checked
# for every player).
set(web_checks ${CMAKE_CURRENT_LIST_DIR})
if(TYRYMBUM_WEB_BUILD)
  find_program(NODE node REQUIRED)
  add_test(NAME web.module COMMAND ${web_checks}/check_module.sh ${TYRYMBUM_WEB_BUILD})
  add_test(NAME web.codes COMMAND ${NODE} ${web_checks}/check_codes.mjs ${TYRYMBUM_WEB_BUILD})
  add_test(NAME web.page_bytes COMMAND ${NODE} ${web_checks}/check_page_bytes.mjs)
  foreach(browser chromium firefox)
    add_test(NAME web.page.${browser}
      COMMAND ${NODE} ${web_checks}/check_page.mjs ${TYRYMBUM_WEB_BUILD}/tyrymbum.html ${browser})
    # Its long pastes must keep every task of the page under 100 ms: measured
    # on a machine that runs nothing else meanwhile, or the time is the
    # other tests'.
    set_tests_properties(web.page.${browser} PROPERTIES RUN_SERIAL TRUE)
    add_test(NAME web.page_access.${browser}
      COMMAND ${NODE} ${web_checks}/check_page_access.mjs
              ${TYRYMBUM_WEB_BUILD}/tyrymbum.html ${browser})
    add_test(NAME web.page_place.${browser}
      COMMAND ${NODE} ${web_checks}/check_page_place.mjs
              ${TYRYMBUM_WEB_BUILD}/tyrymbum.html ${browser})
    if(browser STREQUAL "chromium")
      add_test(NAME web.page_app.chromium
        COMMAND ${NODE} ${web_checks}/check_page_app.mjs ${TYRYMBUM_WEB_BUILD}/tyrymbum.html)
    endif()
    add_test(NAME web.traps.${browser}
      COMMAND ${NODE} ${web_checks}/check_fault_page.mjs
              ${TYRYMBUM_WEB_BUILD}/fault_program.html ${browser})
  endforeach()
endif()
