#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs every test: Qt 6, Qt 6 under the sanitizers, Qt 5, Qt 6 in
# Release with its Debian package, and the whole game cross-built for 32-bit
# Windows and run under wine, with every download rebuilt from a second clone,
# and the model compiled to WebAssembly with its page, played in Chromium,
# Firefox ESR and WebKitGTK and heard through Orca.
# Needs: Debian 12; installs the test packages (wine32 through the i386
# architecture) with sudo when not root; no X server (the tests start their own).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${test_packages[@]}"

jobs=$(nproc)
# Qt for Windows is built once and then taken from the cache.
VERDANIA_WINDOWS_QT=$(scripts/build-qt-windows.sh)
export VERDANIA_WINDOWS_QT

for preset in default asan qt5 release windows web; do
    echo "=== $preset ==="
    # The picture generator and the benchmarks are asked for here.
    cmake --preset "$preset" -DVERDANIA_WERROR=ON -DVERDANIA_TOOLS=ON -DVERDANIA_BENCH=ON
    cmake --build --preset "$preset" -j "$jobs"
    # A folder a packaging script configured without tests must fail, not pass.
    ctest --preset "$preset" -j "$jobs" --no-tests=error
done
echo "All test runs passed."
