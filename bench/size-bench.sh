#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a Windows player downloads, against an earlier build: the bytes of
# verdania.exe and of each of its sections, of the zip and of the installer,
# each with its ratio to the earlier build's.
# Usage: size-bench.sh BEFORE AFTER
#   BEFORE, AFTER  a Windows build folder after its windows-packages target
#                  (build/windows), or a folder holding copies of its
#                  verdania.exe, verdania-*-win32.zip and verdania-*-win32-setup.exe
set -euo pipefail
# shellcheck source=../scripts/common.sh
source "$(dirname "$0")/../scripts/common.sh"
(($# == 2)) || fail "usage: $0 BEFORE AFTER"
objdump=i686-w64-mingw32-objdump
command -v "$objdump" >/dev/null || fail "$objdump is missing (binutils-mingw-w64-i686)"

# find_file FOLDER PATTERN...: the first file in FOLDER matching a pattern.
find_file() {
    local folder=$1 pattern file
    shift
    for pattern in "$@"; do
        for file in "$folder"/$pattern; do
            [[ -f $file ]] && { echo "$file"; return; }
        done
    done
    fail "no $1/$* found"
}
# sizes FOLDER: "name bytes" for each section of the exe, then the files.
sizes() {
    local exe zip setup
    exe=$(find_file "$1" verdania.exe src/verdania.exe)
    zip=$(find_file "$1" 'verdania-*-win32.zip')
    setup=$(find_file "$1" 'verdania-*-win32-setup.exe')
    # The section table: index, name, size in hex, addresses, offset, alignment.
    local index name size rest
    "$objdump" -h "$exe" | while read -r index name size rest; do
        [[ $index =~ ^[0-9]+$ ]] && echo "$name $((16#$size))"
    done
    echo "verdania.exe $(stat -c %s "$exe")"
    echo "zip $(stat -c %s "$zip")"
    echo "setup $(stat -c %s "$setup")"
}

before=$(sizes "$1")
after=$(sizes "$2")
# Every name of either side, in the order of the later build, the earlier's
# missing sections after them.
awk 'FNR == NR { b[$1] = $2; order[++n] = $1; next }
    { a[$1] = $2; if (!($1 in seen)) { seen[$1] = 1; later[++m] = $1 } }
    function row(name,   x, y) {
        x = (name in b) ? b[name] : 0; y = (name in a) ? a[name] : 0
        printf "%-14s %12d %12d %10s\n", name, x, y, x ? sprintf("%.3f", y / x) : "new"
    }
    END {
        printf "%-14s %12s %12s %10s\n", "", "before", "after", "ratio"
        for (i = 1; i <= m; ++i) row(later[i])
        for (i = 1; i <= n; ++i) if (!(order[i] in seen)) row(order[i])
    }' <(echo "$before") <(echo "$after") |
    # Files after the sections, as the player meets them.
    awk 'NR == 1 { print; next } /^(verdania\.exe|zip|setup) / { files[++f] = $0; next } { print }
        END { for (i = 1; i <= f; ++i) print files[i] }'
