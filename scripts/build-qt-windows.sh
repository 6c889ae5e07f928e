#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a static Qt 5.15 for 32-bit Windows (i686 mingw-w64, posix threads)
# from Debian's own qtbase source package, with Debian's patches, and caches
# the installed prefix outside the clone. Prints the prefix on stdout.
#
# The cache key holds the Debian source version, the compiler version and the
# configure options, so any change to them builds a new prefix. The prefix is
# built in a temporary folder and renamed into place only once it is complete.
# Needs: Debian 12 with scripts/packages.sh's windows_packages (package-windows.sh
# and test.sh install them), no root and no X server; apt fetches the source.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=qt-source.sh
source "$(dirname "$0")/qt-source.sh"

say() { echo "build-qt-windows: $*" >&2; }

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/verdania
mkdir -p "$cache_root"

# The same qtbase the Linux Qt 5 build uses, so both test the same Qt.
version=$(dpkg-query -W -f='${source:Version}' qtbase5-dev)
cross=i686-w64-mingw32-
compiler_version=$("${cross}g++-posix" -dumpfullversion)

configure_options=(
    -xplatform win32-g++-posix -device-option "CROSS_COMPILE=$cross"
    -release -static -opensource -confirm-license
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-direct2d -no-vulkan -no-icu -no-ssl
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printer -no-feature-testlib_selfcover
    # The Debian tarball drops wintab.h, which tablet support includes.
    -no-feature-tabletevent
    -qt-zlib -qt-libpng -no-libjpeg -no-gif -qt-pcre -qt-harfbuzz
    # The offscreen platform, which the tests use, is only built with FreeType.
    -qt-freetype
)

# Bump when what the prefix holds changes.
layout=5
key=$(qt_cache_key "$layout" "$version" "$compiler_version" "${configure_options[@]}")
prefix="$cache_root/qt-${version//[:~]/_}-i686-$key"
open_qt_cache windows "$prefix" lib/cmake/Qt5/Qt5Config.cmake

say "building Qt $version for 32-bit Windows into $prefix (this takes a while)"
work=$(mktemp -d "$cache_root/.build-XXXXXX")
on_exit rm -rf "$work"
source_dir=$(fetch_debian_source "$work" qtbase-opensource-src "$version")

# win32-g++ with the posix-thread compilers, which std::thread and the
# model's cross build need.
mkspec="$source_dir/mkspecs/win32-g++-posix"
cp -r "$source_dir/mkspecs/win32-g++" "$mkspec"
# qmake's own $${...}, not the shell's.
# shellcheck disable=SC2016
sed -i 's|^load(qt_config)|QMAKE_CC = $${CROSS_COMPILE}gcc-posix\
QMAKE_LINK_C = $${CROSS_COMPILE}gcc-posix\
QMAKE_CXX = $${CROSS_COMPILE}g++-posix\
QMAKE_LINK = $${CROSS_COMPILE}g++-posix\
load(qt_config)|' "$mkspec/qmake.conf"
grep -q 'g++-posix' "$mkspec/qmake.conf" || { say "could not adapt the mkspec"; exit 1; }
# Source paths that Qt compiles into its code (__FILE__ in warnings) name the
# unpacked folder, not this machine's temporary build folder.
printf 'QMAKE_CFLAGS += -ffile-prefix-map=%s=.\nQMAKE_CXXFLAGS += -ffile-prefix-map=%s=.\n' "$work" "$work" \
    >>"$mkspec/qmake.conf"

mkdir "$work/build"
cd "$work/build"
started=$SECONDS
# The prefix Qt bakes into itself is a fixed name, not this machine's cache
# folder; it is installed into the cache all the same.
"$source_dir/configure" -prefix /opt/verdania-qt-windows -extprefix "$prefix" "${configure_options[@]}" >"$work/configure.log" 2>&1 ||
    { tail -n 40 "$work/configure.log" >&2; exit 1; }
make -j "$(nproc)" >"$work/make.log" 2>&1 || { tail -n 40 "$work/make.log" >&2; exit 1; }
# Installed under a staging root first: the prefix appears whole or not at all.
make install INSTALL_ROOT="$work/stage" >"$work/install.log" 2>&1 ||
    { tail -n 40 "$work/install.log" >&2; exit 1; }

# What the game's notices are made from: the licences and attribution
# records, and for each compiled source the files it pulls in through a
# quoted #include ("source source" for itself), so that the objects a program
# links can be traced to the code in them.
copy_qt_attributions "$source_dir" "$work/stage$prefix"
# Compile lines name sources by paths that run through the unpacked folder.
source_name=$(basename "$source_dir")
grep -oE "[^ ]*/src/[^ ]*\.(c|cc|cpp)( |$)" "$work/make.log" | grep -F "$source_name/src/" |
    sed "s|.*$source_name/||; s| *$||" | LC_ALL=C sort -u | while read -r file; do
    echo "$file $file"
    mapfile -t included < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$source_dir/$file")
    ((${#included[@]})) || continue
    # One realpath per source, not per include: -e prints only files that exist.
    (cd "$source_dir/$(dirname "$file")" && { realpath -e --relative-to="$source_dir" "${included[@]}" 2>/dev/null || true; }) |
        sed "s|^|$file |"
done >"$work/stage$prefix/attributions/sources.txt"
printf '%s\n' "$version" >"$work/stage$prefix/debian-source-version"
printf '%s\n' "${configure_options[@]}" >"$work/stage$prefix/configure-options"
mv "$work/stage$prefix" "$prefix"
say "Qt built in $((SECONDS - started)) s"
echo "$prefix"
