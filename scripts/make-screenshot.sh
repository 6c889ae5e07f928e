#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the picture of the game window that the README and the AppStream
# metainfo show: builds the game, runs it under Xvfb, picks Game > Randomize
# with the keyboard and saves the window alone to doc/screenshot.png.
# Usage: scripts/make-screenshot.sh [output.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/doc/screenshot.png}")

if [[ -z ${VERDANIA_IN_XVFB:-} ]]; then
    build="$root/build/pictures"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVERDANIA_BENCH=OFF >/dev/null
    cmake --build "$build" --target verdania --parallel
    VERDANIA_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
        "$0" "$out" "$build/src/verdania"
fi

game=$2
LC_ALL=C "$game" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Verdania$' | head -n 1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
menubar=$((HEIGHT - 330))

# Opens Program, the first menu, then moves right to Game (which lights Clear)
# and down to Randomize.
xdotool mousemove $((X + 20)) $((Y + menubar / 2)) click 1
sleep 0.5
xdotool key Right
sleep 0.3
xdotool key Down Return
sleep 0.8

import -window "$window" "$out"
echo "$out"
