#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real program in a real window, as a person would: finds the window
# by its title, opens Game > Randomize and Game > Step with the mouse, clicks
# one fixed cell, and checks from screenshots that each changed what it should;
# then opens Program > About... and closes it again.
# The moves start from a fresh launch, so the board after the click follows
# from the program's unseeded generator and must equal BOARD on every platform.
# Usage (on an X server, e.g. with-xvfb.sh): RealWindowTest.sh SCALE FACTS FLOWERS_DIR BOARD command...
#   SCALE   the screen's scale factor: 1 at 96 dpi, 1.5 at 144 dpi
#   FACTS   the facts.sh of the build: design size, flower kinds, menus
#   BOARD   the kinds expected on the board after the click, a row per line
# With VERDANIA_REPIN=1 the boards read are written instead: BOARD, and
# board-after-randomize.txt beside it (scripts/pin-boards.sh).
set -euo pipefail

scale=$1
# shellcheck source=/dev/null
source "$2"
flowers=$3
expected_board=$4
shift 4
# shellcheck source=../harness/window-driver.sh
source "$(dirname "$0")/../harness/window-driver.sh"

# Half a pixel either way when the scaled size is not whole.
tolerance=$([[ $scale == 1 ]] && echo 0 || echo 1)
open_game "$scale" "$tolerance" "$@"
start=$(read_board "$flowers" start)
[[ $(tr -d ' 0\n' <<<"$start") == "" ]] || fail "the garden is not empty at start: $start"

# Randomize scatters flowers over the empty board.
pick_game_item Randomize
await_change start "$board" "Game > Randomize"
settle randomized
randomized=$(read_board "$flowers" randomized)
[[ $(flowers_on "$randomized") -gt 20 ]] || fail "Randomize planted too few flowers: $randomized"
[[ ${VERDANIA_REPIN:-} != 1 ]] || printf '%s\n' "$randomized" >"$(dirname "$expected_board")/board-after-randomize.txt"

# On a scaled screen a flower is drawn from its picture at the screen's own
# resolution, as sharp as the picture scaled straight to the cell and sharper
# than the design-size cell blown up. Sharpness: how far the image is from
# its own blurred copy.
if [[ $scale != 1 ]]; then
    read -r fx fy fk < <(awk '{ for (i = 1; i <= NF; i++) if ($i != 0) { print i, NR, $i; exit } }' <<<"$randomized")
    rect=$(cell_rect "$fx" "$fy")
    size=${rect%%+*}
    convert "$work/randomized.png" -crop "$rect" +repage "$work/cell.png"
    convert "$flowers/flower$fk.png" -resize "$size!" "$work/direct.png"
    convert "$flowers/flower$fk.png" -resize "${cell_w}x${cell_h}!" -resize "$size!" "$work/blown.png"
    sharpness() {
        convert "$work/$1.png" \( +clone -blur 0x1 \) -compose difference -composite \
            -colorspace Gray -format '%[fx:mean]' info:
    }
    cell_sharpness=$(sharpness cell)
    direct=$(sharpness direct)
    blown=$(sharpness blown)
    awk -v c="$cell_sharpness" -v d="$direct" -v b="$blown" 'BEGIN { exit !(c > (d + b) / 2) }' ||
        fail "cell ($fx, $fy) looks blown up: sharpness $cell_sharpness, picture $direct, blown up $blown"
fi

# Step turns the garden into its next generation.
pick_game_item Step
await_change randomized "$board" "Game > Step"
settle stepped
stepped=$(read_board "$flowers" stepped)

# A click on a cell toggles that cell and no other.
cx=4 cy=7
cell=$(cell_rect $cx $cy)
click_cell $cx $cy
await_change stepped "$cell" "a click on cell ($cx, $cy)"
settle clicked
clicked=$(read_board "$flowers" clicked)
[[ $(changed stepped clicked "$board") -eq $(changed stepped clicked "$cell") ]] ||
    fail "the click changed pixels outside its cell"
before=$(awk -v x=$cx -v y=$cy 'NR == y { print $x }' <<<"$stepped")
after=$(awk -v x=$cx -v y=$cy 'NR == y { print $x }' <<<"$clicked")
if [[ $before == 0 ]]; then [[ $after != 0 ]]; else [[ $after == 0 ]]; fi ||
    fail "cell ($cx, $cy) went from kind $before to $after"
[[ $(awk -v x=$cx -v y=$cy 'NR == y { $x = "" } 1' <<<"$stepped") == \
    $(awk -v x=$cx -v y=$cy 'NR == y { $x = "" } 1' <<<"$clicked") ]] || fail "the click changed another cell"
[[ ${VERDANIA_REPIN:-} != 1 ]] || printf '%s\n' "$clicked" >"$expected_board"
if [[ $clicked != "$(cat "$expected_board")" ]]; then
    echo "FAIL: the board after the moves (right) is not the expected one (left):" >&2
    diff "$expected_board" <(printf '%s\n' "$clicked") >&2 || true
    exit 1
fi

# A second click on the same cell toggles it back.
click_cell $cx $cy
await_change clicked "$cell" "a second click"
settle cleared
if [[ $before == 0 ]]; then
    [[ $(changed stepped cleared "$board") -eq 0 ]] || fail "the second click did not restore the board"
else
    [[ $(read_board "$flowers" cleared | awk -v x=$cx -v y=$cy 'NR == y { print $x }') != 0 ]] ||
        fail "the second click did not plant a flower again"
fi

# Program > About... opens the dialog under its own title; Escape closes it.
pick_program_item About...
wait_for_window About... 10 >/dev/null || fail "no window titled exactly About..."
settle about 100 # but for the blinking caret of its text
escape_about

echo "PASS: window, menus, clicks and About behave at scale $scale"
