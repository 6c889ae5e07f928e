#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real program in a real window, as a person would: finds the window
# by its title, opens Game > Randomize and Game > Step with the mouse, clicks
# one fixed cell, and checks from screenshots that each changed what it should.
# Usage (inside xvfb-run): RealWindowTest.sh SCALE FLOWERS_DIR BOARD_OUT command...
#   SCALE      the screen's scale factor: 1 at 96 dpi, 1.5 at 144 dpi
#   BOARD_OUT  where to write the kinds on the board after the click, or "-"
set -euo pipefail

scale=$1
flowers=$2
board_out=$3
shift 3
# shellcheck source=window-driver.sh
source "$(dirname "$0")/window-driver.sh"

# Half a pixel either way when the scaled size is not whole.
tolerance=$([[ $scale == 1 ]] && echo 0 || echo 1)
open_game "$scale" "$tolerance" "$@"
start=$(read_board "$flowers" start)
[[ $(tr -d ' 0\n' <<<"$start") == "" ]] || fail "the garden is not empty at start: $start"

# Randomize scatters flowers over the empty board.
pick_game_item 2
await_change start "$board" "Game > Randomize"
sleep 0.3
shot randomized
randomized=$(read_board "$flowers" randomized)
[[ $(tr -cd '1-6' <<<"$randomized" | wc -c) -gt 20 ]] || fail "Randomize planted too few flowers: $randomized"

# Step turns the garden into its next generation.
pick_game_item 3
await_change randomized "$board" "Game > Step"
sleep 0.3
shot stepped
stepped=$(read_board "$flowers" stepped)

# A click on a cell toggles that cell and no other.
cx=4 cy=7
cell=$(cell_rect $cx $cy)
click_cell $cx $cy
await_change stepped "$cell" "a click on cell ($cx, $cy)"
sleep 0.3
shot clicked
clicked=$(read_board "$flowers" clicked)
[[ $(changed stepped clicked "$board") -eq $(changed stepped clicked "$cell") ]] ||
    fail "the click changed pixels outside its cell"
before=$(awk -v x=$cx -v y=$cy 'NR == y { print $x }' <<<"$stepped")
after=$(awk -v x=$cx -v y=$cy 'NR == y { print $x }' <<<"$clicked")
if [[ $before == 0 ]]; then [[ $after != 0 ]]; else [[ $after == 0 ]]; fi ||
    fail "cell ($cx, $cy) went from kind $before to $after"
[[ $(awk -v x=$cx -v y=$cy 'NR == y { $x = "" } 1' <<<"$stepped") == \
    $(awk -v x=$cx -v y=$cy 'NR == y { $x = "" } 1' <<<"$clicked") ]] || fail "the click changed another cell"
[[ $board_out == - ]] || printf '%s\n' "$clicked" >"$board_out"

# A second click on the same cell toggles it back.
click_cell $cx $cy
await_change clicked "$cell" "a second click"
sleep 0.3
shot cleared
if [[ $before == 0 ]]; then
    [[ $(changed stepped cleared "$board") -eq 0 ]] || fail "the second click did not restore the board"
else
    [[ $(read_board "$flowers" cleared | awk -v x=$cx -v y=$cy 'NR == y { print $x }') != 0 ]] ||
        fail "the second click did not plant a flower again"
fi

echo "PASS: window, menus and clicks behave at scale $scale"
