#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs every test: Qt 6, Qt 6 under the sanitizers, Qt 5, Qt 6 in
# Release with its Debian package, and the model cross-built for 32-bit
# Windows and run under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${test_packages[@]}"

jobs=$(nproc)
# A wine of our own, so no earlier state on the machine leaks in.
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
trap 'rm -rf "$WINEPREFIX"' EXIT

for preset in default asan qt5 release mingw; do
    echo "=== $preset ==="
    # Fresh configure each time: BUILD_TESTING may have been switched off by play.sh.
    cmake --preset "$preset" -DVERDANIA_WERROR=ON -DBUILD_TESTING=ON -DVERDANIA_BENCH=ON
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
echo "All test runs passed."
