# cmake --install and the packages. Windows: a zip of the game and the
# command file that starts it on a code page 866 console. The web build has
# its page instead.
if(wasm_build)
  return()
endif()
# Every rule in one component, which cpack installs by name: its staging
# install then keeps a manifest of its own, and install_manifest.txt stays
# the one of `cmake --install`, for `--target uninstall`.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
if(WIN32)
  install(TARGETS tyrymbum RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/tools/tyrymbum.cmd DESTINATION .)
  set(CPACK_PACKAGE_NAME tyrymbum)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  # The processor as Windows names it (its pair's cpu/<processor>/windows.cmake).
  set(CPACK_PACKAGE_FILE_NAME tyrymbum-${PROJECT_VERSION}-beta-windows-${pair_package_name})
  # packaging/package.cmake makes the zip, with the readme and the licence;
  # cpack builds the game first.
  set(CPACK_TYRYMBUM_FORMAT zip)
  set(CPACK_TYRYMBUM_FIRST_PRODUCT ${CPACK_PACKAGE_FILE_NAME}.zip)
  set(CPACK_TYRYMBUM_BUILD_TARGET tyrymbum)
  include(${PROJECT_SOURCE_DIR}/packaging/cpack.cmake)
  return()
endif()

# Linux: the game binary where Debian keeps a game's private executables, the
# launcher that players start in games/, the manual page in section 6, and
# the package's own documents.
include(GNUInstallDirs)
set(game_directory lib/games/tyrymbum)

install(TARGETS tyrymbum RUNTIME DESTINATION ${game_directory})
install(TARGETS console_installed RUNTIME DESTINATION games)

# Manual page and changelog are installed compressed, as Debian has them:
# OUTPUT (a name ending in .gz) is gzip's of a copy of SOURCE, with no name
# nor time in it. (No shell, no redirection: a tree's path is one argument,
# whatever it holds.)
function(compressed source output)
  string(REGEX REPLACE "\\.gz$" "" copy ${output})
  get_filename_component(directory ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9 -n -f ${copy}
    DEPENDS ${source}
    VERBATIM)
endfunction()
compressed(${PROJECT_SOURCE_DIR}/docs/tyrymbum.6 ${PROJECT_BINARY_DIR}/tyrymbum.6.gz)
compressed(${PROJECT_SOURCE_DIR}/docs/tyrymbum.ru.6 ${PROJECT_BINARY_DIR}/ru/tyrymbum.6.gz)
compressed(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
# Everything installed, built by the default build and by the play command.
add_custom_target(installed_files ALL
  DEPENDS ${PROJECT_BINARY_DIR}/tyrymbum.6.gz ${PROJECT_BINARY_DIR}/ru/tyrymbum.6.gz
          ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
add_dependencies(installed_files tyrymbum console_launcher console_installed)
install(FILES ${PROJECT_BINARY_DIR}/tyrymbum.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/ru/tyrymbum.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man6)
# The desktop's menu entry, which starts the console in the desktop's
# terminal, its icon, and what software centres show of the game.
set(desktop_id example.c_seed_9d040fb2.tyrymbum)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/desktop/${desktop_id}.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/desktop/${desktop_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/desktop/tyrymbum.svg
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/desktop/tyrymbum.png
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/48x48/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The overrides, less the static console's where the console is linked
# dynamically (a sanitized build's).
# (Configured again when they change.)
file(READ ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides overrides)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize" AND NOT CMAKE_CROSSCOMPILING)
  string(REPLACE "tyrymbum: statically-linked-binary [usr/games/tyrymbum]\n" "" overrides
                 "${overrides}")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/lintian-overrides CONTENT "${overrides}" @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tyrymbum)

# `--target uninstall` removes what `cmake --install` of this tree put in.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -Dmanifest=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/packaging/uninstall.cmake
  VERBATIM)

# cpack builds what it packages, in parallel, and nothing else; installing
# does not build the whole tree first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_TYRYMBUM_BUILD_TARGET installed_files)

set(CPACK_PACKAGE_NAME tyrymbum)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "humorous text adventure in Russian for the text console")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}~beta")
# The first Debian revision: the package keeps its changelog as a Debian one.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The processor's Debian name, from its description: a cross tree's package
# is labelled by the processor it was built for, never by the host's.
if(NOT processor_debian_architecture)
  message(FATAL_ERROR "cpu/${processor}/processor.cmake sets no processor_debian_architecture")
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${processor_debian_architecture})
# The portable archive is named by the processor's folder.
set(CPACK_TYRYMBUM_PROCESSOR ${processor})
# Depends: what the packaged programs' dynamic links need, as
# packaging/package.cmake reads it from them (nothing for a static one).
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tyrymbum maintainers <maintainers@users.noreply.c-seed-9d040fb2.example>")
# Below the summary, which CPack puts first; continuation lines without their
# leading blank, which CPack adds.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "You wake up in the dark without Wi-Fi and try very hard not to remember
yesterday, scene by scene, with many ways to end badly, in code page 866,
which its own console shows as Cyrillic on a UTF-8 terminal.")
# packaging/package.cmake makes the package of these fields: stripped
# programs, with their debug information in tyrymbum-dbgsym, where addr2line
# finds it by the build ID.
set(CPACK_TYRYMBUM_FORMAT deb)
set(CPACK_TYRYMBUM_FIRST_PRODUCT
    tyrymbum_${CPACK_DEBIAN_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
include(${PROJECT_SOURCE_DIR}/packaging/cpack.cmake)
