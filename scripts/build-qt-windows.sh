#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a static Qt 5.15 for 32-bit Windows (i686 mingw-w64, posix threads)
# from Debian's own qtbase source package, with Debian's patches, and caches
# the installed prefix outside the clone. Prints the prefix on stdout.
#
# The cache key holds the Debian source version, the compiler version and the
# configure options, so any change to them builds a new prefix. The prefix is
# built in a temporary folder and renamed into place only once it is complete.
# Qt is built for size: -Os, every function and datum in a section of its own
# for the linker to drop (the programs link with --gc-sections), no unwind
# tables where no exception can pass, and without the features the game
# never reaches.
# Needs: Debian 12 with scripts/packages.sh's windows_packages (package-windows.sh
# and test.sh install them), no root and no X server; apt fetches the source.
# VERDANIA_QT_JOBS caps make's jobs (all processors unless set).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

say() { echo "build-qt-windows: $*" >&2; }


# qt_cache_key PART...: the short hash a cached prefix is named with.
qt_cache_key() { printf '%s\n' "$@" | sha256sum | cut -c1-12; }

# open_qt_cache NAME PREFIX CONFIG: takes the lock of NAME's cache, held until
# the script ends, so two builds never race; when PREFIX is finished (it holds
# CONFIG), prints it and ends the script.
open_qt_cache() {
    local name=$1 prefix=$2 config=$3
    exec 9>"$(dirname "$prefix")/.qt-$name.lock"
    flock 9
    if [[ -f "$prefix/$config" ]]; then
        echo "$prefix"
        exit 0
    fi
}

# fetch_debian_source WORK PACKAGE VERSION: unpacks the source package into
# WORK, with Debian's patches applied, and prints the unpacked folder. A
# private apt configuration with deb-src entries mirroring the machine's own
# archives leaves the machine's apt setup as it was.
fetch_debian_source() {
    local work=$1 package=$2 version=$3
    local apt_dir="$work/apt" list
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources"
    for list in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$list" ]] && sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/sources/$(basename "$list")"
    done
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources/main.list"
    fi
    local apt_options=(
        -o "Dir::Etc::SourceParts=$apt_dir/sources" -o Dir::Etc::SourceList=/dev/null
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    )
    # apt's download user must be able to enter the folder.
    chmod 755 "$work"
    apt-get "${apt_options[@]}" update -q >&2
    # apt checks every file against the signed index and the .dsc, and
    # dpkg-source applies Debian's patch series while unpacking.
    (cd "$work" && apt-get "${apt_options[@]}" source -q "$package=$version" >&2)
    local unpacked
    unpacked=$(find "$work" -maxdepth 1 -mindepth 1 -type d ! -name apt | head -n 1)
    [[ -n "$unpacked" ]] || { echo "no unpacked source of $package found" >&2; return 1; }
    echo "$unpacked"
}

# copy_qt_attributions SOURCE DEST: Qt's licences, every attribution record
# with the licence files it names, and the list of Qt's compiled sources, so
# the game's notices can trace the objects it links to the code in them.
copy_qt_attributions() {
    local source_dir=$1 dest=$2 record dir file
    cp "$source_dir/LICENSES/LGPL-3.0-only.txt" "$dest/LICENSE.LGPL3" 2>/dev/null ||
        cp "$source_dir/LICENSE.LGPL3" "$dest/"
    cp "$source_dir/LICENSES/GPL-3.0-only.txt" "$dest/LICENSE.GPL3" 2>/dev/null ||
        cp "$source_dir/LICENSE.GPL3" "$dest/"
    (cd "$source_dir" && find src -name qt_attribution.json) | while read -r record; do
        dir=$(dirname "$record")
        mkdir -p "$dest/attributions/$dir"
        cp "$source_dir/$record" "$dest/attributions/$dir/"
        sed -n 's/.*"LicenseFiles\?": *"\([^"]*\)".*/\1/p' "$source_dir/$record" | while read -r file; do
            if [[ -f "$source_dir/$dir/$file" ]]; then
                cp "$source_dir/$dir/$file" "$dest/attributions/$dir/"
            fi
        done
    done
    (cd "$source_dir" && find src -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) | LC_ALL=C sort) \
        >"$dest/attributions/files.txt"
}

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/verdania
mkdir -p "$cache_root"

# The same qtbase the Linux Qt 5 build uses, so both test the same Qt.
version=$(dpkg-query -W -f='${source:Version}' qtbase5-dev)
cross=i686-w64-mingw32-
compiler_version=$("${cross}g++-posix" -dumpfullversion)

unused_features=(
    # Widgets and dialogs the game does not show. The Vista style is built
    # with the tab, item and table view, spin box, line edit, combo box, group box,
    # tool bar,
    # button, label, message box and input dialog classes, so they stay.
    filesystemmodel dirmodel fscompleter completer listwidget treewidget
    tablewidget columnview datawidgetmapper undocommand undoview
    calendarwidget datetimeedit textbrowser splashscreen splitter lcdnumber
    fontcombobox buttongroup commandlinkbutton toolbox dockwidget
    mdiarea statusbar progressbar dial graphicsview syntaxhighlighter
    keysequenceedit sizegrip rubberband scroller
    colordialog filedialog fontdialog progressdialog errormessage wizard
    # Style sheets and the parser they need; the Markdown writer (the reader
    # goes with -no-libmd4c below); the Fusion style, which no Windows player
    # is given.
    style-fusion style-stylesheet cssparser textmarkdownwriter
    # Qt Gui and Qt Core parts nothing in the game calls.
    ico movie picture pdf desktopservices systemtrayicon
    imageformat_ppm imageformat_xbm
    mimetype big_codecs topleveldomain statemachine sha3-fast
    # The Islamic and Persian calendars' tables; dates are Gregorian.
    hijricalendar islamiccivilcalendar jalalicalendar
)

configure_options=(
    -xplatform win32-g++-posix -device-option "CROSS_COMPILE=$cross"
    -release -static -opensource -confirm-license
    -nomake examples -nomake tests
    # For size: -Os, and a section for each function and datum. No -ltcg:
    # GCC 12's mingw-w64 linker plugin fails on the game linked with it.
    -optimize-size -gc-binaries
    -no-opengl -no-dbus -no-direct2d -no-vulkan -no-icu -no-ssl
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printer -no-feature-testlib_selfcover
    # The Debian tarball drops wintab.h, which tablet support includes.
    -no-feature-tabletevent
    -qt-zlib -qt-libpng -no-libjpeg -no-gif -qt-pcre -qt-harfbuzz
    # The Markdown reader and its md4c parser: its feature follows this
    # option alone, and -no-feature-textmarkdownreader leaves it on.
    -no-libmd4c
    # No FreeType: the Windows platform draws text with the system's own
    # fonts, and so does the tests' offscreen platform (changed below).
    -no-freetype
    # What the game never reaches, but Qt would link all the same through its
    # styles, its accessibility factory and its built-in lists. What a player
    # meets stays: the Windows platform and Vista style, high-DPI scaling,
    # PNG, the main window and its menus, the About box's text edit with its
    # context menu, clipboard, drag and drop, input methods, shortcuts and
    # What's This, menu effects, the actions' tool and status tips, and
    # accessibility (UI Automation).
    "${unused_features[@]/#/-no-feature-}"
)
# Appended to the mkspec; qmake's own $${...}, not the shell's.
# shellcheck disable=SC2016
mkspec_settings=(
    # No unwind tables where no exception can pass: the C libraries and the
    # C++ modules built without exceptions.
    'QMAKE_CFLAGS += -fno-asynchronous-unwind-tables'
    'QMAKE_CXXFLAGS_EXCEPTIONS_OFF += -fno-asynchronous-unwind-tables'
    # PCRE2 without its just-in-time compiler (136 KB); QRegularExpression
    # then matches with PCRE2's interpreter.
    'QMAKE_CFLAGS += -DPCRE2_DISABLE_JIT'
)

# One change to the source, for size: double-conversion lowers letters
# through std::locale::classic(), which alone links about 600 KB of
# libstdc++'s locale support into every program; in the classic locale
# tolower is plain ASCII, so this does the same.
ascii_tolower="return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;"

# Qt Core is the one module built with exceptions, and so with an unwind
# table for every function. The game catches no exception: one that passes
# through Qt ends the program either way. Built without them, as the other
# modules are, Qt Core keeps no tables (-fno-asynchronous-unwind-tables
# above) and its QT_TRY blocks compile to plain code.
core_exceptions='CONFIG += exceptions_off'

# The images Qt's common style compiles in are for dialogs, docks, title bars
# and item views that the Windows style draws with Windows' own icons or the
# game never shows. Only the menu bar's "»" for menus that do not fit is
# drawn from them, in both directions.
kept_style_images=(
    toolbar-ext-h-8.png toolbar-ext-h-16.png toolbar-ext-h-32.png
    toolbar-ext-h-rtl-8.png toolbar-ext-h-rtl-16.png toolbar-ext-h-rtl-32.png
)

# And one for the tests: Qt builds its offscreen platform only with FreeType,
# whose font database it uses on Windows; without FreeType it is built on
# the Windows font database that the Windows platform itself uses.
offscreen_fonts='QWindowsFontDatabase'

# Bump when what the prefix holds changes.
layout=5
key=$(qt_cache_key "$layout" "$version" "$compiler_version" "${configure_options[@]}" "${mkspec_settings[@]}" \
    "$ascii_tolower" "$offscreen_fonts" "$core_exceptions" "${kept_style_images[@]}")
prefix="$cache_root/qt-${version//[:~]/_}-i686-$key"
open_qt_cache windows "$prefix" lib/cmake/Qt5/Qt5Config.cmake

say "building Qt $version for 32-bit Windows into $prefix (this takes a while)"
work=$(mktemp -d "$cache_root/.build-XXXXXX")
on_exit rm -rf "$work"
source_dir=$(fetch_debian_source "$work" qtbase-opensource-src "$version")
conversion="$source_dir/src/3rdparty/double-conversion/double-conversion.cc"
ASCII_TOLOWER=$ascii_tolower perl -0pi -e \
    's/(inline char ToLower\(char ch\) \{\n)[^}]*std::locale::classic\(\)[^}]*\}/$1  $ENV{ASCII_TOLOWER}\n}/' "$conversion"
if ! grep -qF "$ascii_tolower" "$conversion" || grep -q 'locale::classic' "$conversion"; then
    say "could not change $conversion"
    exit 1
fi

corelib="$source_dir/src/corelib/corelib.pro"
sed -i "s|^CONFIG *+= exceptions\$|$core_exceptions|" "$corelib"
if ! grep -qx "$core_exceptions" "$corelib" || grep -q '^CONFIG.*+= *exceptions$' "$corelib"; then
    say "could not change $corelib"
    exit 1
fi

style_qrc="$source_dir/src/widgets/styles/qstyle.qrc"
for image in "${kept_style_images[@]}"; do
    grep -q "<file>images/$image</file>" "$style_qrc" || { say "no $image in $style_qrc"; exit 1; }
done
{
    echo '<RCC>'
    echo '    <qresource prefix="/qt-project.org/styles/commonstyle">'
    printf '        <file>images/%s</file>\n' "${kept_style_images[@]}"
    echo '    </qresource>'
    echo '</RCC>'
} >"$style_qrc"

offscreen="$source_dir/src/plugins/platforms/offscreen/qoffscreenintegration.cpp"
sed -i 's|^!wasm:!android:qtConfig(freetype): SUBDIRS += offscreen$|!wasm:!android:if(win32\|qtConfig(freetype)): SUBDIRS += offscreen|' \
    "$source_dir/src/plugins/platforms/platforms.pro"
FONTS=$offscreen_fonts perl -0pi -e \
    's|(#elif defined\(Q_OS_WIN\)\n#include <QtFontDatabaseSupport/private/)qfreetypefontdatabase_p\.h>|$1\L$ENV{FONTS}\E_p.h>|;
     s|(#elif defined\(Q_OS_WIN\)\n    m_fontDatabase\.reset\(new )QFreeTypeFontDatabase\(\)\);|$1$ENV{FONTS}());|' "$offscreen"
if ! grep -q 'if(win32|qtConfig(freetype)): SUBDIRS += offscreen' "$source_dir/src/plugins/platforms/platforms.pro" ||
    [[ $(grep -c "$offscreen_fonts\|${offscreen_fonts,,}" "$offscreen") -ne 2 ]] || grep -q 'FreeType' "$offscreen"; then
    say "could not change the offscreen platform"
    exit 1
fi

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
printf '%s\n' "${mkspec_settings[@]}" >>"$mkspec/qmake.conf"

mkdir "$work/build"
cd "$work/build"
started=$SECONDS
# The prefix Qt bakes into itself is a fixed name, not this machine's cache
# folder; it is installed into the cache all the same.
"$source_dir/configure" -prefix /opt/verdania-qt-windows -extprefix "$prefix" "${configure_options[@]}" >"$work/configure.log" 2>&1 ||
    { tail -n 40 "$work/configure.log" >&2; exit 1; }
# The first errors, which the warnings of the jobs still running would bury.
make -j "${VERDANIA_QT_JOBS:-$(nproc)}" >"$work/make.log" 2>&1 ||
    { grep -m 20 -B 2 -A 6 -E 'error:|Error [0-9]' "$work/make.log" >&2; exit 1; }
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
printf '%s\n' "${mkspec_settings[@]}" >"$work/stage$prefix/mkspec-settings"
mv "$work/stage$prefix" "$prefix"
say "Qt built in $((SECONDS - started)) s"
echo "$prefix"
