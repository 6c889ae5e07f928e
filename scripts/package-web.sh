#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes what a browser player loads, in build/web/: verdania-<version>-web.zip.
# Needs: Debian 12; installs emscripten and what the build needs with sudo when
# not root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${web_packages[@]}"

cmake --preset web -DBUILD_TESTING=OFF
cmake --build --preset web --target web-package -j "$(nproc)"
ls -l build/web/verdania-*-web.zip
