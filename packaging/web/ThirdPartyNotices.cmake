# SPDX-License-Identifier: MIT
# Writes THIRD-PARTY-NOTICES.txt for the browser build. Everything in the zip
# is Verdania's own but what emscripten compiles into the module beside the
# model: its C library's memcpy, memset and errno, its stack helpers, and the
# C++ library's templates (std::array, std::mt19937), all from Debian's
# emscripten package, whose copyright file is quoted.
# Usage: cmake -DOUTPUT=<file> -P ThirdPartyNotices.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED OUTPUT)
  message(FATAL_ERROR "OUTPUT is not set")
endif()
execute_process(COMMAND dpkg-query -W -f=\${Version} emscripten
  OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(heading "Emscripten ${version} runtime (Debian package emscripten)")
string(LENGTH "${heading}" length)
string(REPEAT "-" ${length} rule)
file(REAL_PATH "/usr/share/doc/emscripten/copyright" copyright)
file(READ "${copyright}" text)
file(WRITE "${OUTPUT}" "Third-party software in Verdania for the browser
================================================

The page, its script, styles and pictures are Verdania's own (MIT, see
LICENSE). The WebAssembly module inside index.html is the game's model
compiled by emscripten, which compiles in a few routines of its C and C++
libraries. Their licences:

${heading}
${rule}
${text}
")
