#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes what a Windows player downloads, in build/windows/:
# verdania-<version>-win32.zip and verdania-<version>-win32-setup.exe, the
# same bytes from the same commit on any machine.
# Needs: Debian 12; installs the mingw-w64 and NSIS packages with sudo when not
# root, and builds Qt for Windows once (scripts/build-qt-windows.sh); no X server.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# shellcheck source=common.sh
source scripts/common.sh
scripts/install-deps.sh "${windows_packages[@]}"

# The files' dates: the commit's time unless SOURCE_DATE_EPOCH says otherwise.
source_date_epoch
VERDANIA_WINDOWS_QT=$(scripts/build-qt-windows.sh)
export VERDANIA_WINDOWS_QT
cmake --preset windows -DBUILD_TESTING=OFF
cmake --build --preset windows --target windows-packages -j "$(nproc)"
ls -l build/windows/verdania-*-win32.zip build/windows/verdania-*-win32-setup.exe
