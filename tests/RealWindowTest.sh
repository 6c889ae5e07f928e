#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real program in a real X window, as a person would: finds the window
# by its title, opens Game > Randomize and Game > Step with the mouse, clicks a
# cell, and checks each screenshot changed where it should.
# Usage: RealWindowTest.sh <verdania executable>   (run inside xvfb-run)
set -euo pipefail

game=$1
work=$(mktemp -d)
# VERDANIA_SHOTS=<dir> keeps the screenshots for a look.
finish() {
    kill "$pid" 2>/dev/null || true
    [[ -n ${VERDANIA_SHOTS:-} ]] && mkdir -p "$VERDANIA_SHOTS" && cp "$work"/*.png "$VERDANIA_SHOTS"/
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

shot() { import -window root "$work/$1.png"; }

# Pixels that differ between two screenshots inside a rectangle WxH+X+Y.
changed() {
    convert "$work/$1.png" -crop "$3" +repage "$work/a.png"
    convert "$work/$2.png" -crop "$3" +repage "$work/b.png"
    # compare exits 1 when the images differ; it prints the count either way.
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || [[ $? -eq 1 ]]
}

# Gray level 0-255 of one pixel.
gray() {
    convert "$work/$1.png" -crop "1x1+$2+$3" -colorspace Gray -format '%[fx:int(255*p{0,0})]' info:
}

# Waits until the screen differs from screenshot $1 inside rectangle $2.
await_change() {
    for _ in $(seq 40); do
        sleep 0.25
        shot current
        [[ $(changed "$1" current "$2") -gt 0 ]] && return 0
    done
    fail "nothing changed in $2 after ${3}"
}

LC_ALL=C "$game" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Verdania$' | head -n 1) ||
    fail "no window titled Verdania"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
[[ $WIDTH -eq 553 ]] || fail "window is $WIDTH wide, not 553"
menubar=$((HEIGHT - 330))
[[ $menubar -gt 10 && $menubar -lt 60 ]] || fail "window is $HEIGHT high: no 553 x 330 board under a menu bar"
board="553x330+$X+$((Y + menubar))"
cw=55
ch=33
shot start

# The menu titles are the dark runs of pixels along the middle of the menu bar.
row=$((Y + menubar / 2))
mapfile -t titles < <(convert "$work/start.png" -crop "${WIDTH}x1+$X+$row" -colorspace Gray -depth 8 gray:- |
    od -An -v -tu1 -w1 |
    awk '{ x = NR - 1; if ($1 < 110) { if (started && x - last > 8) { print int((first + last) / 2); started = 0 }
                                       if (!started) { first = x; started = 1 } last = x } }
         END { if (started) print int((first + last) / 2) }')
[[ ${#titles[@]} -ge 2 ]] || fail "could not find the Program and Game menu titles (found ${#titles[@]})"
game_menu_x=$((X + titles[1]))

# Opens the Game menu and picks its entry number $1 of 5 (Clear, Randomize, Step, Start, Stop).
pick_game_item() {
    xdotool mousemove "$game_menu_x" "$row" click 1
    local popup=""
    for _ in $(seq 20); do
        sleep 0.25
        popup=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | head -n 1 || true)
        [[ -n $popup ]] && break
    done
    [[ -n $popup ]] || fail "the Game menu did not open"
    local PX PY PW PH
    eval "$(xdotool getwindowgeometry --shell "$popup" | sed 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/P&/; s/^PWIDTH/PW/; s/^PHEIGHT/PH/')"
    local item_h=$((PH / 5))
    xdotool mousemove $((PX + PW / 2)) $((PY + item_h * ($1 - 1) + item_h / 2)) click 1
}

# Randomize scatters flowers over the empty board.
pick_game_item 2
await_change start "$board" "Game > Randomize"
sleep 0.3
shot randomized
[[ $(changed start randomized "$board") -gt 5000 ]] || fail "Randomize drew too few flowers"

# Step turns the garden into its next generation.
pick_game_item 3
await_change randomized "$board" "Game > Step"
sleep 0.3
shot stepped

# A click on an empty cell plants a flower there and nowhere else.
background=$(gray start $((X + 5)) $((Y + menubar + 5)))
target=""
for cx in $(seq 0 9); do
    for cy in $(seq 0 9); do
        px=$((X + cx * cw + cw / 2))
        py=$((Y + menubar + cy * ch + ch / 2))
        if [[ $(gray stepped "$px" "$py") -eq $background && $(gray stepped $((px - 15)) $((py - 10))) -eq $background ]]; then
            target="$cx $cy"
            break 2
        fi
    done
done
[[ -n $target ]] || fail "no empty cell to click"
read -r cx cy <<<"$target"
cell="${cw}x${ch}+$((X + cx * cw))+$((Y + menubar + cy * ch))"
xdotool mousemove $((X + cx * cw + cw / 2)) $((Y + menubar + cy * ch + ch / 2)) click 1
await_change stepped "$cell" "a click on cell ($((cx + 1)), $((cy + 1)))"
sleep 0.3
shot clicked
inside=$(changed stepped clicked "$cell")
everywhere=$(changed stepped clicked "$board")
[[ $inside -gt $((cw * ch / 2)) ]] || fail "the clicked cell shows no flower ($inside pixels changed)"
[[ $everywhere -eq $inside ]] || fail "the click changed $((everywhere - inside)) pixels outside its cell"

# A second click on the same cell removes the flower again.
xdotool click 1
await_change clicked "$cell" "a second click"
sleep 0.3
shot cleared
[[ $(changed stepped cleared "$board") -eq 0 ]] || fail "the second click did not restore the board"

echo "PASS: window, menus and clicks behave"
