# SPDX-License-Identifier: MIT
# Drives the game's real window with xdotool and reads it back from screenshots;
# sourced by the real-window tests. Needs an X server (with-xvfb.sh) and ImageMagick.
#
# The caller first sources the facts.sh that configure wrote into the build
# folder: the design size, the garden's size, the flower kinds and the menus
# come from there.
# After `open_game SCALE TOL command...`: pid, window, X Y WIDTH HEIGHT
# (the client area), menubar (its height) and board (the area under it as
# WxH+X+Y). The board is laid out for the design size, garden_size cells
# across and down, and grows by SCALE on a high-DPI screen, so cells may start between
# pixels.

# shellcheck shell=bash
# What open_game finds is left in variables for the tests (board, window...),
# and the facts come from facts.sh, which shellcheck cannot follow.
# shellcheck disable=SC2034,SC2154
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

work=$(mktemp -d)
on_exit rm -rf "$work"
pid=""
stop_game() { [[ -z $pid ]] || kill "$pid" 2>/dev/null || true; }
# VERDANIA_SHOTS=<dir> keeps the screenshots for a look.
keep_shots "$work"
on_exit stop_game

shot() { import -window root "$work/$1.png"; }

# Screenshot $1, once the screen has held still but for at most $2 pixels (0).
settle() { wait_until_settled "$work/$1.png" "" 10 "${2:-0}" || fail "the screen did not settle for $1"; }

# Pixels that differ between two screenshots inside a rectangle WxH+X+Y.
changed() { pixels_differing "$work/$1.png" "$work/$2.png" "$3"; }

# Gray level 0-255 of one pixel.
gray() {
    convert "$work/$1.png" -crop "1x1+$2+$3" -colorspace Gray -format '%[fx:int(255*p{0,0})]' info:
}

# Waits until the screen differs from screenshot $1 inside rectangle $2.
differs_now() {
    shot current
    [[ $(changed "$1" current "$2") -gt 0 ]]
}
await_change() { wait_until 15 differs_now "$1" "$2" || fail "nothing changed in $2 after $3"; }

calc() { awk "BEGIN { printf \"%d\", $* }"; }

# Starts the game and finds its window, whose client area must be the design
# width * SCALE wide and hold a design height * SCALE high board under the
# menu bar, within TOL pixels.
open_game() {
    scale=$1
    cell_w=$((design_width / garden_size))
    cell_h=$((design_height / garden_size))
    local tolerance=$2 want_w want_h
    want_w=$(calc "int($design_width * $scale + 0.5)")
    want_h=$(calc "int($design_height * $scale + 0.5)")
    shift 2
    LC_ALL=C "$@" &
    pid=$!
    window=$(wait_for_window Verdania 30) || fail "no window titled Verdania"
    # The first paint may still be under way.
    settle start
    eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
    ((WIDTH >= want_w - tolerance && WIDTH <= want_w + tolerance)) ||
        fail "window is $WIDTH wide, not $want_w"
    menubar=$((HEIGHT - want_h))
    ((menubar > 10 && menubar < 80)) ||
        fail "window is $HEIGHT high: no $want_w x $want_h board under a menu bar"
    board="${want_w}x${want_h}+$X+$((Y + menubar))"
    find_menus
}

# The menu titles are the dark runs of pixels across the menu bar: the darkest
# pixel of each column, so thin strokes count wherever they are.
find_menus() {
    row=$((Y + menubar / 2))
    local gap
    gap=$(calc "8 * $scale")
    mapfile -t titles < <(convert "$work/start.png" -crop "${WIDTH}x${menubar}+$X+$Y" +repage \
        -colorspace Gray -crop "${WIDTH}x1" +repage -evaluate-sequence Min -depth 8 gray:- |
        od -An -v -tu1 -w1 |
        awk -v gap="$gap" '{ x = NR - 1; if ($1 < 110) { if (started && x - last > gap) { print int((first + last) / 2); started = 0 }
                                           if (!started) { first = x; started = 1 } last = x } }
             END { if (started) print int((first + last) / 2) }')
    [[ ${#titles[@]} -eq ${#menu_titles[@]} ]] ||
        fail "found ${#titles[@]} menu titles, not ${menu_titles[*]}"
    program_menu_x=$((X + titles[0]))
    game_menu_x=$((X + titles[1]))
}

# The first of the game's windows that is not the main one.
popup_open() { xdotool search --onlyvisible --pid "$pid" | grep -vx -m 1 "$window"; }

# Opens the menu whose title is at $1 and points at its entry $2 of $3.
point_at_menu_item() {
    xdotool mousemove "$1" "$row" click 1
    wait_until 5 popup_open >/dev/null || fail "the menu did not open"
    local popup
    popup=$(popup_open)
    local PX PY PW PH
    eval "$(xdotool getwindowgeometry --shell "$popup" | sed 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/P&/; s/^PWIDTH/PW/; s/^PHEIGHT/PH/')"
    local item_h=$((PH / $3))
    xdotool mousemove $((PX + PW / 2)) $((PY + item_h * ($2 - 1) + item_h / 2))
}
# Opens the menu whose title is at $1 and picks its entry $2 of $3.
pick_menu_item() {
    point_at_menu_item "$@"
    xdotool click 1
}

# The place of entry $1 in the menu listed by the array named $2, from 1.
menu_index() {
    local -n entries=$2
    local i
    for i in "${!entries[@]}"; do
        [[ ${entries[i]} != "$1" ]] || { echo $((i + 1)); return; }
    done
    fail "no entry $1 in ${entries[*]}"
}
# Points at or picks an entry of the Program or the Game menu by its text.
point_at_program_item() {
    local i
    i=$(menu_index "$1" program_menu) || exit 1
    point_at_menu_item "$program_menu_x" "$i" ${#program_menu[@]}
}
pick_program_item() {
    local i
    i=$(menu_index "$1" program_menu) || exit 1
    pick_menu_item "$program_menu_x" "$i" ${#program_menu[@]}
}
point_at_game_item() {
    local i
    i=$(menu_index "$1" game_menu) || exit 1
    point_at_menu_item "$game_menu_x" "$i" ${#game_menu[@]}
}
pick_game_item() {
    local i
    i=$(menu_index "$1" game_menu) || exit 1
    pick_menu_item "$game_menu_x" "$i" ${#game_menu[@]}
}

# How many cells of a board (from read_board) hold a flower.
flowers_on() { awk '{ for (i = 1; i <= NF; i++) n += $i != 0 } END { print n + 0 }' <<<"$1"; }

# Closes the About box with Escape, which its modal dialog takes, and waits until it is gone.
about_gone() { ! xdotool search --onlyvisible --name '^About\.\.\.$' >/dev/null; }
escape_about() {
    xdotool key Escape
    wait_until 5 about_gone || fail "Escape did not close About..."
}

# Clicks the centre of cell (x, y), counted from 1 like the garden's own cells.
click_cell() {
    xdotool mousemove "$(calc "$X + (($1 - 0.5) * $cell_w) * $scale")" \
        "$(calc "$Y + $menubar + (($2 - 0.5) * $cell_h) * $scale")" click 1
}

# The whole pixels inside cell (x, y) as WxH+X+Y.
cell_rect() {
    local left right top bottom
    left=$(calc "-int(-($1 - 1) * $cell_w * $scale)")
    right=$(calc "int($1 * $cell_w * $scale)")
    top=$(calc "-int(-($2 - 1) * $cell_h * $scale)")
    bottom=$(calc "int($2 * $cell_h * $scale)")
    echo "$((right - left))x$((bottom - top))+$((X + left))+$((Y + menubar + top))"
}

# The kind (0 empty, else 1 to flower_kinds) shown in every cell of screenshot $2, one row of the
# garden per line, from the pictures in folder $1. Each cell is cut into 5 x 3 blocks whose mean colours are
# matched to the same blocks of the pictures and of the empty background;
# that tells pictures apart however the cell was scaled. One convert call
# makes every block: the background's, each picture's, then each cell's, row by row.
read_board() {
    local flowers=$1 shot=$work/$2.png size kind x y
    size=$(cell_rect 1 1 | cut -d+ -f1)
    local blocks=("$shot" -write mpr:shot +delete
        '(' mpr:shot -crop "1x1+$((X + WIDTH - 1))+$((Y + menubar + 2))" +repage -scale '5x3!' ')')
    for kind in $(seq "$flower_kinds"); do
        blocks+=('(' "$flowers/flower$kind.png" -resize "$size!" -scale '5x3!' ')')
    done
    for y in $(seq "$garden_size"); do
        for x in $(seq "$garden_size"); do
            blocks+=('(' mpr:shot -crop "$(cell_rect "$x" "$y")" +repage -scale '5x3!' ')')
        done
    done
    convert "${blocks[@]}" -append -depth 8 rgb:- | od -An -v -tu1 | awk -v kinds="$flower_kinds" -v side="$garden_size" '
        { for (i = 1; i <= NF; i++) v[n++] = $i }
        END {
            block = 45
            if (n != (kinds + 1 + side * side) * block) { print "read_board: " n " bytes" > "/dev/stderr"; exit 1 }
            for (c = 0; c < side * side; c++) {
                best = -1; bestd = 0
                for (k = 0; k <= kinds; k++) {
                    d = 0
                    for (i = 0; i < block; i++) d += (v[(kinds + 1 + c) * block + i] - v[k * block + i]) ^ 2
                    if (best < 0 || d < bestd) { best = k; bestd = d }
                }
                printf "%s%s", (c % side ? " " : ""), best
                if (c % side == side - 1) print ""
            }
        }' || fail "could not read the board from $2"
}
