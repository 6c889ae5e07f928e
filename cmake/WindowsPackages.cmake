# SPDX-License-Identifier: MIT
# What a Windows player downloads, made by the windows-packages target:
# verdania-<version>-win32.zip, the executable with its licence, README and
# third-party notices, and verdania-<version>-win32-setup.exe, which installs
# the same files for the current user.
find_program(VERDANIA_MAKENSIS makensis)
if(NOT VERDANIA_MAKENSIS)
  message(WARNING "No makensis (Debian's nsis): the Windows packages are left out")
  return()
endif()

get_filename_component(qt_prefix "${Qt5_DIR}/../../.." ABSOLUTE)
set(windows_dir ${PROJECT_SOURCE_DIR}/cmake/windows)
set(package_dir ${PROJECT_BINARY_DIR}/package)
set(stage ${package_dir}/verdania-${PROJECT_VERSION}-win32)
set(VERDANIA_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/verdania-${PROJECT_VERSION}-win32.zip)
set(VERDANIA_WINDOWS_SETUP ${PROJECT_BINARY_DIR}/verdania-${PROJECT_VERSION}-win32-setup.exe)

# Windows line ends, so every Notepad shows the texts as written.
configure_file(${windows_dir}/README.txt.in ${package_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${package_dir}/LICENSE @ONLY NEWLINE_STYLE CRLF)

set(files verdania.exe LICENSE README.txt THIRD-PARTY-NOTICES.txt)
add_custom_command(
  OUTPUT ${VERDANIA_WINDOWS_ZIP} ${VERDANIA_WINDOWS_SETUP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:verdania> ${stage}/verdania.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${package_dir}/README.txt ${package_dir}/LICENSE ${stage}
  COMMAND ${CMAKE_COMMAND} -DMAP=${VERDANIA_LINK_MAP} -DQT_PREFIX=${qt_prefix}
          -DOUTPUT=${stage}/THIRD-PARTY-NOTICES.txt -P ${windows_dir}/ThirdPartyNotices.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VERDANIA_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${VERDANIA_WINDOWS_ZIP} --format=zip ${files}
  COMMAND ${VERDANIA_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DSTAGE=${stage}
          -DICON=${PROJECT_SOURCE_DIR}/src/resources/icons/verdania.ico
          -DOUTFILE=${VERDANIA_WINDOWS_SETUP} ${windows_dir}/verdania.nsi
  DEPENDS verdania ${package_dir}/README.txt ${package_dir}/LICENSE
          ${windows_dir}/ThirdPartyNotices.cmake ${windows_dir}/verdania.nsi
  VERBATIM)
add_custom_target(windows-packages DEPENDS ${VERDANIA_WINDOWS_ZIP} ${VERDANIA_WINDOWS_SETUP})
