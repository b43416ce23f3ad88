# cmake --install: the game in bin/ of the prefix, its manual page in
# section 6 (games); CPack makes a Debian package of the same.
include(GNUInstallDirs)
install(TARGETS tyrymbum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages are installed compressed, as Debian has them.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/tyrymbum.6.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/tyrymbum.6 > ${PROJECT_BINARY_DIR}/tyrymbum.6.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/tyrymbum.6)
add_custom_target(manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/tyrymbum.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/tyrymbum.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tyrymbum)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}~beta")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34)")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tyrymbum maintainers <maintainers@users.noreply.c-seed-9d040fb2.example>")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "You wake up in the dark without wifi and try very hard not to
 remember yesterday: 25 scenes and 13 endings on the text console, in Russian,
 in code page 866.")
include(CPack)
