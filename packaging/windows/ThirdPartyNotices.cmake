# SPDX-License-Identifier: MIT
# Writes THIRD-PARTY-NOTICES.txt for the Windows executable from what its link
# really took in: the linker's map names every archive member it used, the Qt
# prefix tells which sources each Qt object came from and which bundled code
# they hold, and dpkg tells which Debian package gave the compiler's runtime.
# Usage: cmake -DMAP=verdania.map -DQT_PREFIX=<prefix> -DOUTPUT=<file> -P ThirdPartyNotices.cmake
cmake_minimum_required(VERSION 3.25)

foreach(required MAP QT_PREFIX OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

# --- What the linker took: "archive(member)" lines of the map ---
file(STRINGS "${MAP}" pulled REGEX "^[^ ]+\\.a\\([^)]+\\)")
set(archives)
set(qt_objects)
foreach(line IN LISTS pulled)
  string(REGEX MATCH "^([^ ]+\\.a)\\(([^)]+)\\)" _ "${line}")
  list(APPEND archives "${CMAKE_MATCH_1}")
  cmake_path(IS_PREFIX QT_PREFIX "${CMAKE_MATCH_1}" NORMALIZE from_qt)
  if(from_qt)
    string(REGEX REPLACE "\\.o(bj)?$" "" object "${CMAKE_MATCH_2}")
    list(APPEND qt_objects "${object}")
  endif()
endforeach()
list(REMOVE_DUPLICATES archives)
list(REMOVE_DUPLICATES qt_objects)

# --- The Qt sources behind those objects, with what they #include ---
file(STRINGS "${QT_PREFIX}/attributions/sources.txt" source_lines)
set(used_files)
foreach(line IN LISTS source_lines)
  string(REPLACE " " ";" pair "${line}")
  list(GET pair 0 compiled)
  list(GET pair 1 file)
  get_filename_component(stem "${compiled}" NAME_WE)
  # The test library and the test-only platforms are not in the game.
  if(stem IN_LIST qt_objects AND NOT compiled MATCHES "^src/(testlib|plugins/platforms/(offscreen|minimal))/")
    list(APPEND used_files "${file}")
  endif()
endforeach()
list(REMOVE_DUPLICATES used_files)

# --- The notice itself ---
file(READ "${QT_PREFIX}/debian-source-version" qt_version)
string(STRIP "${qt_version}" qt_version)
file(WRITE "${OUTPUT}" "Third-party software in verdania.exe
====================================

verdania.exe is one file: Qt and the other libraries below are linked into it
statically. This list is made from the link itself.

Qt ${qt_version}: QtCore, QtGui, QtWidgets and the Windows platform plugin
-------------------------------------------------------------------------
Copyright (C) The Qt Company Ltd. and other contributors.
Licensed under the GNU Lesser General Public License version 3 (LGPL-3.0),
whose text follows this list together with the GNU GPL version 3 it builds on.

Source: Debian's source package qtbase-opensource-src, version ${qt_version},
with Debian's patches, from the Debian archive (bookworm), and one change of
Verdania's: the bundled double-conversion lowers letters with a plain ASCII
test instead of the C++ classic locale.
Verdania's own complete source is published under the MIT licence, including
scripts/build-qt-windows.sh, which fetches that Qt source with apt, makes that
change and holds the exact configure options used.

To run Verdania with a modified Qt, as the LGPL allows: change the Qt source,
build it with the same configure options (scripts/build-qt-windows.sh shows
the commands), then rebuild the game against it:
    VERDANIA_WINDOWS_QT=<your Qt prefix> cmake --preset windows
    cmake --build --preset windows --target verdania
The result is a new verdania.exe linked with your Qt.

")

include(${CMAKE_CURRENT_LIST_DIR}/QtAttributionNotices.cmake)
write_qt_notices("${QT_PREFIX}")

# --- The compiler's runtime, from the Debian packages that hold its archives ---
set(packages)
foreach(archive IN LISTS archives)
  cmake_path(IS_PREFIX QT_PREFIX "${archive}" NORMALIZE from_qt)
  # The game's own archives are named relative to its build tree.
  if(from_qt OR NOT IS_ABSOLUTE "${archive}")
    continue()
  endif()
  file(REAL_PATH "${archive}" real)
  execute_process(COMMAND dpkg-query -S "${real}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed
    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "no Debian package holds ${archive}, so its licence is unknown")
  endif()
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  get_filename_component(archive_name "${archive}" NAME)
  list(APPEND packages "${owner}")
  list(APPEND archives_of_${owner} "${archive_name}")
endforeach()
list(REMOVE_DUPLICATES packages)
# Packages built from one source share one copyright file: its text once.
set(copyrights_written)
foreach(package IN LISTS packages)
  list(REMOVE_DUPLICATES archives_of_${package})
  list(JOIN archives_of_${package} ", " linked)
  set(heading "Debian package ${package}")
  string(LENGTH "${heading}" length)
  string(REPEAT "-" ${length} rule)
  file(APPEND "${OUTPUT}" "${heading}\n${rule}\nLinked: ${linked}\n\n")
  file(REAL_PATH "/usr/share/doc/${package}/copyright" copyright)
  list(FIND copyrights_written "${copyright}" written)
  if(written GREATER -1)
    list(GET packages_written ${written} first)
    file(APPEND "${OUTPUT}" "Its copyright and licence are those of Debian package ${first} above.\n\n")
    continue()
  endif()
  list(APPEND copyrights_written "${copyright}")
  list(APPEND packages_written "${package}")
  file(READ "${copyright}" text)
  file(APPEND "${OUTPUT}" "${text}\n")
endforeach()

write_qt_licences("${QT_PREFIX}")

# Windows line ends, so every Notepad shows it as written.
file(READ "${OUTPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
