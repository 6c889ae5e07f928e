#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Lays the flower pictures out at full size and on a whole board of
# cells, into build/pictures/contact-sheet.png, for judging them by eye.
# Needs: CMake, a C++17 compiler and Qt (on Debian 12 scripts/play.sh installs
# them); installs nothing, needs no root and no X server.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=common.sh
source scripts/common.sh

release_build build/pictures flowergen -DVERDANIA_TOOLS=ON
sheet="$PWD/build/pictures/contact-sheet.png"
build/pictures/tools/flowergen/flowergen --contact-sheet "$PWD/src/desktop/resources/flowers" "$sheet"
echo "$sheet"
