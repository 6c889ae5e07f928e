#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the picture of the game window that the README and the AppStream
# metainfo show: builds the game in Release, runs it on an X server of its own,
# picks Game > Randomize with the mouse and saves the window alone to
# doc/screenshot.png.
# Needs: what scripts/test.sh installs on Debian 12 (CMake, Qt, Xvfb, xdotool,
# ImageMagick); installs nothing, needs no root; starts its own Xvfb.
# Usage: scripts/make-screenshot.sh [output.png]
set -euo pipefail
out=$(realpath -m "${1:-$(dirname "$0")/../doc/screenshot.png}")
cd "$(dirname "$0")/.."
# shellcheck source=common.sh
source scripts/common.sh

build=build/pictures
release_build "$build" verdania
load_facts "$build"

start_xvfb
export DISPLAY=$xvfb_display
# After the X server, so that the game is stopped before it on exit.
# shellcheck source=../tests/harness/window-driver.sh
source tests/harness/window-driver.sh
# The game's window at 96 dpi, as it looks when started: open_game waits for
# it to show and hold still, and finds the menus.
open_game 1 0 "$build/src/verdania"
pick_game_item Randomize
await_change start "$board" "Game > Randomize"
settle randomized

import -window "$window" "$out"
echo "$out"
