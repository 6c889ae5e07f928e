#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the Windows build in a real window under wine, in a fresh prefix whose
# screen has DPI dots per inch, with the same checks as on Linux. When a Linux
# build is given, it plays the same moves there too: both use the same model
# and generator, so both boards must hold the same kinds cell for cell.
# Usage (on an X server, e.g. with-xvfb.sh): WineWindowTest.sh DPI FLOWERS_DIR verdania.exe [linux verdania]
set -euo pipefail

dpi=$1
flowers=$2
exe=$3
linux_game=${4:-}
here=$(dirname "$0")
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

"$here/make-wine-prefix.sh" "$WINEPREFIX" "$dpi"
scale=$(awk -v dpi="$dpi" 'BEGIN { print dpi / 96 }')
shots=${VERDANIA_SHOTS:-}
VERDANIA_SHOTS=${shots:+$shots/windows-$dpi} \
    "$here/RealWindowTest.sh" "$scale" "$flowers" "$work/windows-board.txt" wine "$exe"

if [[ -n $linux_game ]]; then
    VERDANIA_SHOTS=${shots:+$shots/linux} \
        "$here/RealWindowTest.sh" 1 "$flowers" "$work/linux-board.txt" "$linux_game"
    if ! diff "$work/linux-board.txt" "$work/windows-board.txt"; then
        echo "FAIL: the Windows board (right) differs from the Linux board (left)" >&2
        exit 1
    fi
    echo "PASS: Windows and Linux boards match cell for cell:"
    cat "$work/windows-board.txt"
fi
