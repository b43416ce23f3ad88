# cmake --install and the packages. Windows: a zip of the game and the
# command file that starts it on a code page 866 console. The web build has
# its page instead.
if(wasm_build)
  return()
endif()
if(WIN32)
  install(TARGETS tyrymbum RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/tools/tyrymbum.cmd DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME tyrymbum)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_PACKAGE_FILE_NAME tyrymbum-${PROJECT_VERSION}-beta-windows-x86)
  else()
    set(CPACK_PACKAGE_FILE_NAME tyrymbum-${PROJECT_VERSION}-beta-windows-x64)
  endif()
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  include(CPack)
  return()
endif()

# Linux: the game binary where Debian keeps a game's private executables, the
# launcher that players start in games/, the manual page in section 6, and
# the package's own documents.
include(GNUInstallDirs)
set(game_directory lib/games/tyrymbum)

# The launcher, once for the build tree (beside the game) and once as
# installed; it finds the game from where it stands itself.
set(LAUNCHER_GAME ../tyrymbum)
configure_file(${PROJECT_SOURCE_DIR}/tools/tyrymbum.in ${PROJECT_BINARY_DIR}/launcher/tyrymbum
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
set(LAUNCHER_GAME ../${game_directory}/tyrymbum)
configure_file(${PROJECT_SOURCE_DIR}/tools/tyrymbum.in ${PROJECT_BINARY_DIR}/installed/tyrymbum @ONLY)

install(TARGETS tyrymbum RUNTIME DESTINATION ${game_directory})
install(PROGRAMS ${PROJECT_BINARY_DIR}/installed/tyrymbum DESTINATION games)

# Manual page and changelog are installed compressed, as Debian has them.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/tyrymbum.6.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/tyrymbum.6 > ${PROJECT_BINARY_DIR}/tyrymbum.6.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/tyrymbum.6)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.Debian.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian > ${PROJECT_BINARY_DIR}/changelog.Debian.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian)
# Everything installed, built by the default build and by the play command.
add_custom_target(installed_files ALL
  DEPENDS ${PROJECT_BINARY_DIR}/tyrymbum.6.gz ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
add_dependencies(installed_files tyrymbum)
install(FILES ${PROJECT_BINARY_DIR}/tyrymbum.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tyrymbum)

# cpack builds what it packages, in parallel, and nothing else; installing
# does not build the whole tree first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_INSTALL_COMMANDS
  "${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target installed_files --parallel")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tyrymbum)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "humorous text adventure in Russian for the text console")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}~beta")
# The first Debian revision: the package keeps its changelog as a Debian one.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), luit")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tyrymbum maintainers <maintainers@users.noreply.c-seed-9d040fb2.example>")
# Below the summary, which CPack puts first; continuation lines without their
# leading blank, which CPack adds.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "You wake up in the dark without Wi-Fi and try very hard not to remember
yesterday, scene by scene, with many ways to end badly, in code page 866,
which the launcher shows through luit on a UTF-8 terminal.")
# A stripped game, with its debug information in tyrymbum-dbgsym, where
# addr2line finds it by the build ID.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
include(CPack)
