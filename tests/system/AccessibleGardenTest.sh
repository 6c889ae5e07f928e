#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads and plays the real program through AT-SPI, as a screen reader would,
# and checks against screenshots that what it hears is what the screen shows:
# the menus by name, the garden as a grid of its cells, each named after
# their flowers, Game > Randomize pressed through AT-SPI, a cell's Toggle with
# its events, hit-testing, and the About text.
# Usage (on an X server, e.g. with-xvfb.sh): AccessibleGardenTest.sh FACTS FLOWERS_DIR command...
#   FACTS   the facts.sh of the build: design and garden size, flower kinds, menus, About text
# Exits 77 when dbus, at-spi2-core or python3-pyatspi is missing.
set -euo pipefail

here=$(dirname "$0")
launcher=/usr/libexec/at-spi-bus-launcher
python=""
for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null && "$candidate" -c 'import pyatspi' 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [[ -z $python || ! -x $launcher ]] || ! command -v dbus-run-session >/dev/null; then
    echo "SKIP: needs dbus-run-session, at-spi2-core and python3-pyatspi"
    exit 77
fi
# A session bus of our own, with accessibility on for Qt and no user setting
# read or written.
if [[ -z ${VERDANIA_OWN_SESSION:-} ]]; then
    export VERDANIA_OWN_SESSION=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 GSETTINGS_BACKEND=memory
    exec dbus-run-session -- "$0" "$@"
fi

# shellcheck source=/dev/null
source "$1"
flowers=$2
shift 2
# shellcheck source=../harness/window-driver.sh
source "$here/../harness/window-driver.sh"
atspi() {
    VERDANIA_GARDEN_SIZE=$garden_size VERDANIA_FLOWER_NAMES=$(printf '%s\n' "${flower_names[@]}") \
        "$python" "$here/garden-atspi.py" "$@"
}
bus_pid=""
stop_bus() { [[ -z $bus_pid ]] || kill "$bus_pid" 2>/dev/null || true; }
on_exit stop_bus
# VERDANIA_SHOTS=<dir> keeps the listings beside the screenshots.
keep_listings() { [[ -z ${VERDANIA_SHOTS:-} ]] || { mkdir -p "$VERDANIA_SHOTS" && cp "$work"/cells-*.txt "$VERDANIA_SHOTS"/; }; }
on_exit keep_listings

open_game 1 0 "$@"
# Debian's Qt 5.15 looks for the accessibility bus once, as the window comes
# up, and never again: so the bus starts after the window.
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
atspi wait
# Each menu as its title and its entries' texts, one argument each, a tab between.
menus=()
for title in "${menu_titles[@]}"; do
    declare -n entries="${title,,}_menu"
    menus+=("$(IFS=$'\t'; echo "$title${IFS}${entries[*]}")")
    unset -n entries
done
atspi menus "${menus[@]}"

# The cells' screen rectangles as the screenshots cut them, "x y WxH+X+Y".
for y in $(seq "$garden_size"); do
    for x in $(seq "$garden_size"); do
        echo "$x $y $(cell_rect "$x" "$y")"
    done
done >"$work/rects.txt"

# Every cell of listing $2 (from `garden-atspi.py cells`, which names each
# cell's kind by the phrases table) agrees with board $1 (from a screenshot):
# extents where it is painted, named and checked after the kind the screen
# shows.
agree() {
    read_board "$flowers" "$1" >"$work/board.txt"
    awk '
        FILENAME == ARGV[1] { for (i = 1; i <= NF; i++) kind[i, FNR] = $i; next }
        FILENAME == ARGV[2] { rect[$1, $2] = $3; next }
        {
            x = $1; y = $2; checked = $3; extents = $6 "x" $7 "+" $4 "+" $5
            name = $0; sub(/^([^ ]+ ){8}/, "", name)
            k = kind[x, y]
            if (extents != rect[x, y]) {
                print "cell " x "," y " has extents " extents ", painted at " rect[x, y]; bad = 1 }
            if ($8 != k || checked != (k != 0)) {
                print "cell " x "," y " is \"" name "\", checked " checked ", the screen shows kind " k; bad = 1 }
        }
        END { exit bad }' "$work/board.txt" "$work/rects.txt" "$2" >&2 ||
        fail "the accessible garden does not match screenshot $1"
}

atspi cells >"$work/cells-start.txt"
agree start "$work/cells-start.txt"
[[ $(awk '$8 == 0' "$work/cells-start.txt" | wc -l) -eq $((garden_size * garden_size)) ]] ||
    fail "the garden is not empty at start"

# Game > Randomize, pressed through AT-SPI, plants flowers everyone can see and hear.
atspi press Game Randomize
await_change start "$board" "Game > Randomize through AT-SPI"
settle randomized
atspi cells >"$work/cells-randomized.txt"
agree randomized "$work/cells-randomized.txt"
flowers_seen=$(flowers_on "$(cat "$work/board.txt")")
[[ $flowers_seen -gt 20 ]] || fail "Randomize planted too few flowers"
description=$(atspi describe)
[[ $description == "$(atspi say summary "$flowers_seen" 0)" ]] ||
    fail "the garden is named '$description' with $flowers_seen flowers on the screen"

# A point inside a cell hits that cell; the leftover strip at the right hits none.
read -r _ _ _ left top width height _ name < <(awk '$1 == 3 && $2 == 4' "$work/cells-randomized.txt")
[[ $(atspi hit $((left + width / 2)) $((top + height / 2))) == "$name" ]] ||
    fail "the centre of cell (3, 4) does not hit it"
read -r _ _ _ left top width _ _ _ < <(awk -v last="$garden_size" '$1 == last && $2 == 1' "$work/cells-randomized.txt")
[[ $(atspi hit $((left + width + 1)) $((top + 2))) == none ]] || fail "the right strip hits a cell"

# Toggle on one cell flips its name, with its events, and the screen follows.
cx=4 cy=7
mapfile -t names < <(atspi toggle $cx $cy)
[[ ${#names[@]} -eq 2 ]] || fail "Toggle on cell ($cx, $cy) failed"
empty=$(atspi say cell $cx $cy 0)
[[ ${names[0]} != "${names[1]}" && (${names[0]} == "$empty" || ${names[1]} == "$empty") ]] ||
    fail "Toggle turned '${names[0]}' into '${names[1]}'"
await_change randomized "$(cell_rect $cx $cy)" "Toggle on cell ($cx, $cy)"
settle toggled
[[ $(changed randomized toggled "$board") -eq $(changed randomized toggled "$(cell_rect $cx $cy)") ]] ||
    fail "Toggle changed pixels outside its cell"
atspi cells >"$work/cells-toggled.txt"
agree toggled "$work/cells-toggled.txt"

# The About text can be read while the modal dialog is up; Escape closes it.
text=$(atspi about)
[[ $text == "$about_text" ]] || fail "the About text reads '$text'"
escape_about

echo "PASS: the garden, its menus, Toggle and About read and play through AT-SPI"
