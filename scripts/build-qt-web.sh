#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a static Qt 6 for WebAssembly (emscripten) from Debian's own qt6-base
# source package, with Debian's patches, and caches the installed prefix
# outside the clone. Prints the prefix on stdout.
#
# The cache key holds the Debian source version, the emscripten version and
# the configure options, so any change to them builds a new prefix. The
# prefix is built in a temporary folder and renamed into place only once it
# is complete.
set -euo pipefail

say() { echo "build-qt-web: $*" >&2; }
source "$(dirname "$0")/qt-source.sh"

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/verdania
mkdir -p "$cache_root"

# The same Qt the Linux build uses, which also serves as the host Qt whose
# moc, rcc and uic the cross build runs.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# Debian keeps the host Qt's CMake files in the multiarch folder, not lib/cmake.
host_info=$(dpkg -L qt6-base-dev | grep '/Qt6HostInfoConfig\.cmake$')
host_cmake_dir=$(dirname "$(dirname "$host_info")")

# Only what the game and its Qt Test programs use: no network, storage or
# IPC, nothing that would reach outside the page.
configure_options=(
    -qt-host-path /usr -platform wasm-emscripten -static -release
    -opensource -confirm-license -nomake examples -nomake tests
    -no-feature-network -no-feature-sql -no-feature-xml -no-feature-dbus
    -no-feature-concurrent -no-feature-printsupport -no-feature-testlib_selfcover
    -no-icu -no-zstd -no-libjpeg -no-gif
    -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre
)

# Bump when what the prefix holds changes.
layout=2
key=$(qt_cache_key "$layout" "$version" "$emscripten_version" "${configure_options[@]}")
prefix="$cache_root/qt-${version//[:~+]/_}-wasm-$key"
open_qt_cache web "$prefix" lib/cmake/Qt6/Qt6Config.cmake

say "building Qt $version for WebAssembly into $prefix (this takes a while)"
work=$(mktemp -d "$cache_root/.build-XXXXXX")
trap 'rm -rf "$work"' EXIT
source_dir=$(fetch_debian_source "$work" qt6-base "$version")

# Qt's configure and its CMake functions for the game insist on an emscripten
# SDK folder; Debian's emscripten lives under /usr, so a folder of links
# stands in for one, kept in the prefix for the game's builds.
emsdk="$work/emsdk"
mkdir -p "$emsdk/upstream/emscripten"
echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$emsdk/.emscripten"
ln -s /usr/share/emscripten/* "$emsdk/upstream/emscripten/"
for tool in emcc em++ emar emranlib; do
    ln -s "/usr/bin/$tool" "$emsdk/upstream/emscripten/$tool"
done
export EMSDK="$emsdk"

mkdir "$work/build"
cd "$work/build"
started=$SECONDS
"$source_dir/configure" -prefix "$prefix" "${configure_options[@]}" \
    -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" >"$work/configure.log" 2>&1 ||
    { tail -n 40 "$work/configure.log" >&2; exit 1; }
configured=$SECONDS
cmake --build . --parallel "${VERDANIA_JOBS:-$(nproc)}" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log" >&2; exit 1; }
# Installed under a staging root first: the prefix appears whole or not at all.
DESTDIR="$work/stage" cmake --install . >"$work/install.log" 2>&1 ||
    { tail -n 40 "$work/install.log" >&2; exit 1; }

cp -a "$emsdk" "$work/stage$prefix/emsdk"
copy_qt_attributions "$source_dir" "$work/stage$prefix"
printf '%s\n' "$version" >"$work/stage$prefix/debian-source-version"
printf '%s\n' "$emscripten_version" >"$work/stage$prefix/emscripten-version"
printf '%s\n' "${configure_options[@]}" >"$work/stage$prefix/configure-options"
mv "$work/stage$prefix" "$prefix"
say "Qt configured in $((configured - started)) s, built and installed in $((SECONDS - configured)) s"
echo "$prefix"
