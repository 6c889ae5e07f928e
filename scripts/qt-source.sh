# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Helpers for building Qt from Debian's own source package, sourced by
# scripts/build-qt-windows.sh.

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
