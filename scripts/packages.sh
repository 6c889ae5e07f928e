# SPDX-License-Identifier: MIT
# The Debian packages each command needs; sourced by the scripts in this folder.
# Debian 12 (bookworm) names; scripts/install-deps.sh installs them.
# shellcheck shell=bash disable=SC2034
build_packages=(cmake g++ make python3 qt6-base-dev qt6-base-dev-tools fonts-dejavu-core)
test_packages=(
    "${build_packages[@]}"
    qtbase5-dev qtbase5-dev-tools libxcb1-dev pkgconf
    googletest libgtest-dev libbenchmark-dev libxcb-damage0-dev
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386
    xvfb xdotool x11-utils imagemagick libxml2-utils
    weston qt6-wayland desktop-file-utils appstream lintian dpkg-dev file diffoscope-minimal
)
# Building Qt for Windows from Debian's source, and the Windows game and its downloads.
windows_packages=(
    cmake g++ make python3 dpkg-dev xz-utils qtbase5-dev
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 nsis zip advancecomp git
)
test_packages+=("${windows_packages[@]}")
package_test_packages=("${build_packages[@]}" dpkg-dev file debootstrap)
# The accessibility tests: the AT-SPI bus and client, and Qt's private
# switch that turns accessibility on in process.
test_packages+=(dbus at-spi2-core python3-pyatspi qt6-base-private-dev qtbase5-private-dev)
# The real screen reader, its speech server writing speech to a file.
test_packages+=(orca speech-dispatcher)
# The browser game (the model and its unit tests through emscripten, the
# page's pictures through cwebp, its generator and server in python3, its zip)
# and its tests in every engine: Chromium, Firefox ESR, and WebKitGTK's
# MiniBrowser with its WebKitWebDriver under xvfb-run (which needs xauth),
# driven from node.
web_packages=(cmake make emscripten googletest webp python3 zip chromium firefox-esr webkit2gtk-driver xvfb xauth imagemagick unzip nodejs)
# Debian's npm only where no npm runs yet: a node from elsewhere brings its
# own npm, and its nodejs package conflicts with Debian's npm.
command -v npm >/dev/null || web_packages+=(npm)
test_packages+=("${web_packages[@]}")
# The browser tests on a fresh bookworm root.
test_packages+=(debootstrap)
