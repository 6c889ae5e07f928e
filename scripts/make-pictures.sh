#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds flowergen and redraws every flower picture and icon in src/resources.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/pictures"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVERDANIA_BENCH=OFF >/dev/null
cmake --build "$build" --target flowergen --parallel
"$build/tools/flowergen/flowergen" "$root/src/resources"
echo "pictures written to $root/src/resources"
