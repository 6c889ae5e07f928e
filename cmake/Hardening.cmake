# SPDX-License-Identifier: MIT
# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all), for every native Linux build, whichever way it is configured.
option(VERDANIA_HARDENING "Build with Debian's hardening flags on Linux" ON)

set(VERDANIA_HARDENED OFF)
if(NOT VERDANIA_HARDENING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING)
  return()
endif()
set(VERDANIA_HARDENED ON)

# PIE through CMake, so it holds with compilers that do not default to it.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Fortification needs the optimiser and would warn without it.
set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
add_link_options(LINKER:-z,relro LINKER:-z,now)
