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
# shellcheck source=../tests/harness/common.sh
source "$(dirname "$0")/../tests/harness/common.sh"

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
key=$(printf '%s\n' "$layout" "$version" "$compiler_version" "${configure_options[@]}" | sha256sum | cut -c1-12)
prefix="$cache_root/qt-${version//[:~]/_}-i686-$key"

exec 9>"$cache_root/.qt-windows.lock"
flock 9
if [[ -f "$prefix/lib/cmake/Qt5/Qt5Config.cmake" ]]; then
    echo "$prefix"
    exit 0
fi

say "building Qt $version for 32-bit Windows into $prefix (this takes a while)"
work=$(mktemp -d "$cache_root/.build-XXXXXX")
on_exit rm -rf "$work"
# apt's download user must be able to enter it.
chmod 755 "$work"

# A private apt configuration with deb-src entries mirroring the machine's
# own archives, so the machine's apt setup is left as it was.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources"
for list in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$list" ]] && sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/sources/$(basename "$list")"
done
if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources/main.list"
fi
apt_options=(
    -o "Dir::Etc::SourceParts=$apt_dir/sources" -o Dir::Etc::SourceList=/dev/null
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
)
apt-get "${apt_options[@]}" update -q >&2
# apt checks every file against the signed index and the .dsc, and
# dpkg-source applies Debian's patch series while unpacking.
(cd "$work" && apt-get "${apt_options[@]}" source -q "qtbase-opensource-src=$version" >&2)
source_dir=$(find "$work" -maxdepth 1 -type d -name 'qtbase-opensource-src-*' | head -n 1)
[[ -n "$source_dir" ]] || { say "no unpacked source found"; exit 1; }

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

# What the game's notices are made from: the licences, every attribution
# record with the licence files it names, and for each compiled source the
# files it pulls in through a quoted #include ("source source" for itself),
# so that the objects a program links can be traced to the code in them.
cp "$source_dir/LICENSE.LGPL3" "$source_dir/LICENSE.GPL3" "$work/stage$prefix/"
(cd "$source_dir" && find src -name qt_attribution.json) | while read -r record; do
    dir=$(dirname "$record")
    mkdir -p "$work/stage$prefix/attributions/$dir"
    cp "$source_dir/$record" "$work/stage$prefix/attributions/$dir/"
    sed -n 's/.*"LicenseFiles\?": *"\([^"]*\)".*/\1/p' "$source_dir/$record" | while read -r file; do
        if [[ -f "$source_dir/$dir/$file" ]]; then
            cp "$source_dir/$dir/$file" "$work/stage$prefix/attributions/$dir/"
        fi
    done
done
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
