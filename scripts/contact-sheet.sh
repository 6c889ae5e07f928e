#!/bin/sh
# SPDX-License-Identifier: MIT
# Lays the six flower pictures out at full size and on a whole board of
# cells, into build/pictures/contact-sheet.png, for judging them by eye.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/pictures"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVERDANIA_BENCH=OFF >/dev/null
cmake --build "$build" --target flowergen --parallel
sheet="$build/contact-sheet.png"
"$build/tools/flowergen/flowergen" --contact-sheet "$root/src/resources/flowers" "$sheet"
echo "$sheet"
