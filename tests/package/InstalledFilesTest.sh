#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every file the installed desktop entry and AppStream metainfo name
# was installed too: the program (Exec, TryExec, provided binary), the icon at
# every size, the launchable desktop entry, and the program's manual page.
# Usage: InstalledFilesTest.sh <install root> <application id> <icon size>...
set -euo pipefail

root=$1
id=$2
shift 2
icon_sizes=("$@")
share="$root/usr/share"
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
# shellcheck source=../harness/common.sh
source "$(dirname "$0")/../harness/common.sh"

# Counts what is wrong and goes on, so one run names every problem.
failures=0
problem() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The value of key $1 in the desktop entry's main group.
entry() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$desktop" | head -n 1
}

# The text of every <$1> element of the metainfo.
element() {
    sed -n 's|.*<'"$1"'[^>]*>\([^<]*\)</'"$1"'>.*|\1|p' "$metainfo"
}

# A program named as the desktop would run it: on a Debian user's PATH.
program() {
    local dir
    case $1 in
    /*) [[ -x $root$1 ]] && return 0 ;;
    *) for dir in /usr/local/bin /usr/bin /bin /usr/local/games /usr/games; do
           [[ -x $root$dir/$1 ]] && return 0
       done ;;
    esac
    return 1
}

[[ -f $desktop ]] || fail "no desktop entry $id.desktop"
[[ -f $metainfo ]] || fail "no metainfo $id.metainfo.xml"

[[ $(element id) == "$id" ]] || problem "the metainfo's component id is '$(element id)', not $id"

exec_line=$(entry Exec)
exec_program=${exec_line%% *}
[[ -n $exec_program ]] || problem "the desktop entry has no Exec"
program "$exec_program" || problem "Exec names $exec_program, which is not installed"
try_exec=$(entry TryExec)
[[ -z $try_exec ]] || program "$try_exec" || problem "TryExec names $try_exec, which is not installed"

icon=$(entry Icon)
for size in "${icon_sizes[@]}"; do
    [[ -f $share/icons/hicolor/${size}x$size/apps/$icon.png ]] || problem "no ${size}px icon named $icon"
done

while read -r launchable; do
    [[ -f $share/applications/$launchable ]] || problem "the metainfo launches $launchable, which is not installed"
done < <(element launchable)
[[ -n $(element launchable) ]] || problem "the metainfo names no launchable"

while read -r binary; do
    program "$binary" || problem "the metainfo provides $binary, which is not installed"
    [[ -f $share/man/man6/$binary.6.gz ]] || problem "no manual page for $binary in man6"
done < <(element binary)
[[ $(element binary) == "$(basename "$exec_program")" ]] ||
    problem "the metainfo provides '$(element binary)' but the desktop entry runs $exec_program"

[[ $failures -eq 0 ]] || exit 1
echo "PASS: the program, icons, desktop entry and manual page it names are all installed"
