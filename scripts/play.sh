#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game and starts it.
# Needs: Debian 12 for the automatic set-up (installs the build packages with
# sudo when not root); a desktop session (X11 or Wayland) to show the window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${build_packages[@]}"

# A folder of its own without the tests, so the presets' builds keep theirs.
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build/play --target verdania -j "$(nproc)"
exec build/play/src/verdania "$@"
