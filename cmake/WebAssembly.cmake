# SPDX-License-Identifier: MIT
# What Debian's emscripten needs to link the browser build.

# Emscripten's linker runs Debian's acorn, which only Debian's own node finds
# by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
