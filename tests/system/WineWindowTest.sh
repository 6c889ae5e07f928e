#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the Windows build in a real window under wine, in a fresh prefix whose
# screen has DPI dots per inch, with the same checks as on Linux; its board
# after the moves must equal BOARD, the same board the Linux build reaches.
# Usage (on an X server, e.g. with-xvfb.sh): WineWindowTest.sh DPI FACTS FLOWERS_DIR BOARD verdania.exe
set -euo pipefail

dpi=$1
facts=$2
flowers=$3
board=$4
exe=$5
here=$(dirname "$0")
# shellcheck source=../harness/common.sh
source "$here/../harness/common.sh"

fresh_wine_prefix "$dpi"
scale=$(awk -v dpi="$dpi" 'BEGIN { print dpi / 96 }')
shots=${VERDANIA_SHOTS:-}
VERDANIA_SHOTS=${shots:+$shots/windows-$dpi} \
    "$here/RealWindowTest.sh" "$scale" "$facts" "$flowers" "$board" wine "$exe"
