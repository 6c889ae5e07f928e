# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a Release build folder makes
# verdania_<version>_<arch>.deb holding the game alone.
include(GNUInstallDirs)

set(VERDANIA_DEB_MAINTAINER "The Verdania developers <verdania@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/verdania)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${doc_dir})

# A native package keeps its history in changelog.gz.
include(GzipFile)
verdania_gzip_file(verdania_changelog ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
install(FILES ${verdania_changelog_FILE} DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verdania)
set(CPACK_PACKAGE_VENDOR "The Verdania developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VERDANIA_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Qt talks to Wayland compositors only through this plugin.
if(QT_VERSION_MAJOR EQUAL 5)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qtwayland5)
else()
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Conway's Game of Life in a garden of flowers")
set(CPACK_PACKAGE_DESCRIPTION "Verdania plays the Game of Life on a small garden of ten by ten cells whose
edges wrap around; every living cell is a flower of one of six kinds.
Scatter flowers at random or plant them with the mouse, then step one
generation at a time or let the garden grow once a second.")
include(CPack)

# The archive's name as CPack writes it, for the tests that read it.
execute_process(COMMAND dpkg --print-architecture
  OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_dpkg ERROR_QUIET)
if(NOT no_dpkg)
  set(VERDANIA_DEB_FILE verdania_${PROJECT_VERSION}_${arch}.deb)
endif()
