#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A short storm of what players do, in a seeded random order: keys and clicks
# of every mouse button in the garden, the Game menu's commands, menus opened
# by the mouse and closed with Escape, resizes, and About opened and closed,
# with middle clicks (X11's selection paste, owned by nobody), right clicks,
# typing, selections and Tab inside it. The game must live through all of it,
# answer a last command as ever, and exit with 0 from Program > Salir: an
# ASan build also exits otherwise on any fault or leak it finds.
# Usage (on an X server, e.g. with-xvfb.sh): InputStormTest.sh FACTS FLOWERS_DIR ACTIONS command...
#   ACTIONS  how many actions the storm has; the seed is printed for a rerun (VERDANIA_STORM_SEED)
set -euo pipefail

# shellcheck source=/dev/null
source "$1"
flowers=$2
actions=$3
shift 3
# shellcheck source=../harness/window-driver.sh
source "$(dirname "$0")/../harness/window-driver.sh"

seed=${VERDANIA_STORM_SEED:-$(date +%s)}
echo "storm seed $seed" >&2
RANDOM=$seed

open_game 1 0 "$@"
xdotool windowfocus --sync "$window"
game_w=$WIDTH
game_h=$HEIGHT
alive() { kill -0 "$pid" 2>/dev/null || fail "the game died during the storm (seed $seed)"; }
pick() { local -n from=$1; echo "${from[RANDOM % ${#from[@]}]}"; }
# A point inside the garden as it is now.
garden_point() { echo $((X + RANDOM % game_w)) $((Y + menubar + RANDOM % (game_h - menubar))); }
about_window() { xdotool search --onlyvisible --name '^About\.\.\.$' | head -n 1; }
close_popups() {
    local tries=0
    while popup_open >/dev/null && ((tries++ < 5)); do
        xdotool key Escape
        sleep 0.1
    done
}

# Read through pick's name reference.
# shellcheck disable=SC2034
garden_keys=(Left Right Up Down space Return Escape Tab)
# shellcheck disable=SC2034
about_keys=(a b Return BackSpace Delete Tab shift+Tab ctrl+a ctrl+z ctrl+v Home End)
# shellcheck disable=SC2034
commands=("${game_menu[@]}")
for ((n = 0; n < actions; n++)); do
    case $((RANDOM % 8)) in
    0 | 1) xdotool key "$(pick garden_keys)" ;;
    2 | 3)
        read -r px py < <(garden_point)
        xdotool mousemove "$px" "$py" click $((RANDOM % 3 + 1))
        ;;
    4) pick_game_item "$(pick commands)" ;;
    5)
        # A menu opened by the mouse and left with Escape, then a key for the garden.
        xdotool mousemove "$(((RANDOM % 2) ? program_menu_x : game_menu_x))" "$row" click 1
        sleep 0.1
        xdotool key Escape "$(pick garden_keys)"
        ;;
    6)
        xdotool windowsize "$window" $((150 + RANDOM % 800)) $((120 + RANDOM % 600))
        sleep 0.1
        xdotool windowsize "$window" "$game_w" "$game_h"
        ;;
    7)
        pick_program_item About...
        about=$(wait_for_window About... 10) || fail "About did not open (seed $seed)"
        eval "$(xdotool getwindowgeometry --shell "$about" | sed 's/^/A/')"
        for ((i = RANDOM % 6; i >= 0; i--)); do
            case $((RANDOM % 4)) in
            0) xdotool mousemove $((AX + 10 + RANDOM % (AWIDTH - 20))) $((AY + 10 + RANDOM % (AHEIGHT / 2))) click 2 ;;
            1) xdotool mousemove $((AX + 20)) $((AY + 20)) click --repeat 3 1 ;;
            2) xdotool mousemove $((AX + 30)) $((AY + 30)) click 3 sleep 0.1 key Escape ;;
            3) xdotool key "$(pick about_keys)" ;;
            esac
        done
        close_popups
        xdotool key Escape
        wait_until 5 about_gone || fail "About did not close (seed $seed)"
        ;;
    esac
    close_popups
    alive
done

# A resize past the screen, which no window manager holds back here, the
# game holds to the screen itself.
close_popups
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
xdotool windowsize "$window" 32767 32767
held() {
    local size
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    ((${size%x*} <= screen_w && ${size#*x} <= screen_h))
}
wait_until 10 held || fail "the window stayed larger than the ${screen_w}x$screen_h screen"

# Still the game: a command changes the garden as it should.
xdotool windowsize "$window" "$game_w" "$game_h"
pick_game_item Stop
pick_game_item Clear
settle cleared
cleared=$(read_board "$flowers" cleared)
[[ $(flowers_on "$cleared") -eq 0 ]] || fail "Game > Clear left flowers after the storm (seed $seed): $cleared"
pick_program_item "S&alir"
( sleep 15; kill -9 "$pid" ) 2>/dev/null &
watchdog=$!
status=0
wait "$pid" || status=$?
pid=""
kill "$watchdog" 2>/dev/null || true
((status == 0)) || fail "the game exited with $status after the storm (seed $seed)"
echo "PASS: $actions actions of keys, clicks, menus, resizes and About, a resize held to the screen, and the game answers and exits with 0"
