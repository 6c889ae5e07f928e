# SPDX-License-Identifier: MIT
# Writes THIRD-PARTY-NOTICES.txt for the browser build from what its link took
# in: the link command names the Qt archives, their members name the sources
# compiled into them, and Qt's attribution records name the bundled code in
# those sources. Emscripten's runtime (its C and C++ libraries and JavaScript
# glue) comes from Debian's emscripten package, whose copyright file is quoted.
# Usage: cmake -DLINK=<the target's CMakeFiles/verdania.dir> -DQT_PREFIX=<prefix> -DAR=<emar>
#              -DOUTPUT=<file> -P ThirdPartyNotices.cmake
cmake_minimum_required(VERSION 3.25)

foreach(required LINK QT_PREFIX AR OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

# --- The Qt archives and objects on the link line, and what they hold ---
# The Makefile generator hands emscripten's linker its inputs in response files.
file(GLOB link_files "${LINK}/link.txt" "${LINK}/*.rsp" "${LINK}/objects*")
set(link_command "")
foreach(link_file IN LISTS link_files)
  file(READ "${link_file}" text)
  string(REGEX REPLACE "[\n\"]" " " text "${text}")
  string(APPEND link_command " ${text} ")
endforeach()
string(REGEX MATCHALL "[^ ]+\\.(a|o)( |$)" linked "${link_command}")
set(members)
foreach(item IN LISTS linked)
  string(STRIP "${item}" item)
  cmake_path(IS_PREFIX QT_PREFIX "${item}" NORMALIZE from_qt)
  if(NOT from_qt)
    continue()
  endif()
  if(item MATCHES "\\.a$")
    execute_process(COMMAND "${AR}" t "${item}" OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" listing "${listing}")
  else()
    get_filename_component(listing "${item}" NAME)
  endif()
  foreach(member IN LISTS listing)
    # CMake names objects after their source: qimage.cpp.o.
    string(REGEX REPLACE "\\.o(bj)?$" "" member "${member}")
    list(APPEND members "${member}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES members)
if(NOT members)
  message(FATAL_ERROR "no Qt library found on the link line in ${LINK}")
endif()

# --- The Qt sources behind those members ---
file(STRINGS "${QT_PREFIX}/attributions/files.txt" source_files)
set(used_files)
foreach(file IN LISTS source_files)
  get_filename_component(name "${file}" NAME)
  # The test library is not in the game.
  if(name IN_LIST members AND NOT file MATCHES "^src/testlib/")
    list(APPEND used_files "${file}")
  endif()
endforeach()

file(READ "${QT_PREFIX}/debian-source-version" qt_version)
string(STRIP "${qt_version}" qt_version)
file(READ "${QT_PREFIX}/emscripten-version" emscripten_version)
string(STRIP "${emscripten_version}" emscripten_version)
file(WRITE "${OUTPUT}" "Third-party software in Verdania for the browser
================================================

verdania.wasm is one program: Qt, emscripten's runtime and the other
libraries below are linked into it statically. This list is made from the
link itself.

Qt ${qt_version}: QtCore, QtGui, QtWidgets and the WebAssembly platform plugin
-----------------------------------------------------------------------------
Copyright (C) The Qt Company Ltd. and other contributors.
Licensed under the GNU Lesser General Public License version 3 (LGPL-3.0),
whose text follows this list together with the GNU GPL version 3 it builds on.

Source: Debian's source package qt6-base, version ${qt_version}, with
Debian's patches, from the Debian archive (bookworm). Verdania's own complete
source is published under the MIT licence, including scripts/build-qt-web.sh,
which fetches that Qt source with apt and holds the exact configure options.

To run Verdania with a modified Qt, as the LGPL allows: change the Qt source,
build it with the same configure options (scripts/build-qt-web.sh shows the
commands), then rebuild the game against it:
    VERDANIA_WEB_QT=<your Qt prefix> cmake --preset web
    cmake --build --preset web --target web-package
The result is a new verdania.wasm linked with your Qt.

")

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/QtAttributionNotices.cmake)
write_qt_notices("${QT_PREFIX}")

set(heading "Emscripten ${emscripten_version} runtime (Debian package emscripten)")
string(LENGTH "${heading}" length)
string(REPEAT "-" ${length} rule)
file(APPEND "${OUTPUT}" "${heading}\n${rule}\nLinked: its C library (musl), C++ library (libc++, libc++abi), compiler-rt,
dlmalloc and the JavaScript runtime in verdania.js. Their licences:\n\n")
file(REAL_PATH "/usr/share/doc/emscripten/copyright" copyright)
file(READ "${copyright}" text)
file(APPEND "${OUTPUT}" "${text}\n")

write_qt_licences("${QT_PREFIX}")
