# What every package's cpack needs, after the install rules set its fields:
# cpack installs into a staging tree and packaging/package.cmake makes the
# package of it, reproducibly.
set(CPACK_GENERATOR External)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_REQUESTED_VERSIONS 1.0)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/package.cmake)
set(CPACK_TYRYMBUM_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_TYRYMBUM_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_TYRYMBUM_STRIP ${CMAKE_STRIP})
set(CPACK_TYRYMBUM_READELF ${CMAKE_READELF})
include(CPack)
