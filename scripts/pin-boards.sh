#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pins the three boards again after a change that alters them (another kind,
# another garden size, another generator): the first garden after launch
# (tests/system/board-after-randomize.txt, which GameTest compiles in), the
# board after the window tests' moves (board-after-moves.txt) and after the
# keyboard test's keys (board-after-keys.txt). They are read off the real
# program's screen by the tests that check them, told to write what they read.
# Usage: scripts/pin-boards.sh [BUILD]   (build/default, configured and built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
[[ -f $build/CTestTestfile.cmake ]] || { echo "pin-boards: build $build first" >&2; exit 1; }
VERDANIA_REPIN=1 ctest --test-dir "$build" -R '^(RealWindowTest|KeyboardPlayTest)$' --output-on-failure
# GameTest takes the first garden in at configure time.
cmake --build "$build" --target GameTest >/dev/null
ctest --test-dir "$build" -R '^GameTest$' --output-on-failure
git --no-pager diff --stat -- tests/system/board-after-*.txt
