#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game and starts it.
# Needs: Debian 12 for the automatic set-up (installs the build packages with
# sudo when not root); a desktop session (X11 or Wayland) to show the window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${build_packages[@]}"

cmake --preset default -DBUILD_TESTING=OFF
cmake --build --preset default --target verdania -j "$(nproc)"
exec build/default/src/verdania "$@"
