# SPDX-License-Identifier: MIT
# What a program needs to run in a browser page, for the WebAssembly build.

# Emscripten's linker runs Debian's acorn, which only Debian's own node finds
# by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# verdania_browser_program(TARGET): links the browser's platform plugin, which
# a static Qt leaves out of programs made by plain add_executable, and applies
# Qt's browser settings (memory, runtime methods) once the caller's
# directory has linked everything else.
function(verdania_browser_program target)
  # Qt's functions look for an emscripten SDK folder; the Qt build keeps one.
  if(NOT DEFINED ENV{EMSDK})
    set(ENV{EMSDK} ${QT6_INSTALL_PREFIX}/emsdk)
  endif()
  target_link_libraries(${target} PRIVATE Qt6::QWasmIntegrationPlugin Qt6::QWasmIntegrationPlugin_init)
  # A deferred call expands its arguments when it runs: spell the name out now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL qt_finalize_target [[${target}]])")
endfunction()
