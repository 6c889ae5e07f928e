#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real program with the keyboard alone: the garden has the keyboard
# as the window opens, arrows move around its wrapping edges, Space plants and
# Enter pulls a flower. The board on the screen must then be BOARD, the kinds
# the unseeded generator gives a fresh launch, and no mouse is ever moved.
# Usage (on an X server, e.g. with-xvfb.sh): KeyboardPlayTest.sh FACTS FLOWERS_DIR BOARD command...
#   FACTS   the facts.sh of the build: design size, flower kinds
set -euo pipefail

# shellcheck source=/dev/null
source "$1"
flowers=$2
expected_board=$3
shift 3
# shellcheck source=../harness/window-driver.sh
source "$(dirname "$0")/../harness/window-driver.sh"

open_game 1 0 "$@"
# No window manager gives the window the keyboard, so the test does.
xdotool windowfocus --sync "$window"
# Held as a person holds a key.
for key in space Right Right space Down Down Left Left Left space Up Up Up space \
    Right Down space Left Up Return; do
    xdotool keydown "$key"
    sleep 0.05
    xdotool keyup "$key"
done
settle played
board=$(read_board "$flowers" played)
# scripts/pin-boards.sh writes the board read instead.
[[ ${VERDANIA_REPIN:-} != 1 ]] || printf '%s\n' "$board" >"$expected_board"
if [[ $board != "$(cat "$expected_board")" ]]; then
    echo "FAIL: the board after the keys (right) is not the expected one (left):" >&2
    diff "$expected_board" <(printf '%s\n' "$board") >&2 || true
    exit 1
fi
echo "PASS: the garden plays from the keyboard alone"
