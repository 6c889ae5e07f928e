#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds flowergen in Release and redraws every flower picture and icon in src/desktop/resources.
# Needs: CMake, a C++17 compiler and Qt (on Debian 12 scripts/play.sh installs
# them); installs nothing, needs no root and no X server.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=common.sh
source scripts/common.sh

release_build build/pictures flowergen -DVERDANIA_TOOLS=ON
build/pictures/tools/flowergen/flowergen "$PWD/src/desktop/resources"
echo "pictures written to $PWD/src/desktop/resources"
