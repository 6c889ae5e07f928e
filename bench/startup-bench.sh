#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of the game against an empty Qt main window of the same title, size
# and menus (EmptyWindow), the two run in turn on an X server of their own.
# Each round of PAIRS pairs gives the median milliseconds from launch to the
# mapped window and to its first frame (the first drawing into it), the game's
# as ratios of the empty window's (the median of the pairs' ratios), and the
# game's extra peak memory.
# Usage: startup-bench.sh BUILD [ROUNDS [PAIRS]]
#   BUILD  a Release build configured with -DVERDANIA_BENCH=ON (build/release)
set -euo pipefail

build=$(realpath "$1")
rounds=${2:-3}
pairs=${3:-7}
# shellcheck source=../scripts/common.sh
source "$(dirname "$0")/../scripts/common.sh"
for program in bench/StartupProbe src/verdania bench/EmptyWindow; do
    [[ -x $build/$program ]] || fail "$build/$program is missing: build $build first"
done

work=$(mktemp -d)
on_exit rm -rf "$work"
start_xvfb
export DISPLAY=$xvfb_display XDG_RUNTIME_DIR=$work
chmod 700 "$work"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# "map_ms frame_ms kB" for one start of $1; the memory is read 300 ms after the map.
probe() { "$build/bench/StartupProbe" Verdania 300 10000 "$build/$1" 2>/dev/null; }
game=src/verdania
empty=bench/EmptyWindow
{ probe $game && probe $empty; } >/dev/null || : # the first starts fill the caches

for round in $(seq "$rounds"); do
    for pair in $(seq "$pairs"); do
        # Each goes first in every other pair, so neither gains from its place.
        if ((pair % 2)); then
            { g=$(probe $game) && e=$(probe $empty); } || continue
        else
            { e=$(probe $empty) && g=$(probe $game); } || continue
        fi
        echo "$g $e"
    done | awk -v round="$round" '
        function median(a, n,   i, j, t) {
            for (i = 2; i <= n; ++i)
                for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        NF == 6 { ++n; gm[n] = $1; gf[n] = $2; em[n] = $4; ef[n] = $5; rm[n] = $1 / $4; rf[n] = $2 / $5; d[n] = ($3 - $6) / 1024 }
        END {
            if (n == 0) { print "round " round ": no run completed"; exit 1 }
            printf "round %d: mapped %.3fx (game %.1f ms, empty %.1f ms), first frame %.3fx (%.1f ms, %.1f ms), peak memory %+.2f MB, %d pairs\n",
                round, median(rm, n), median(gm, n), median(em, n), median(rf, n), median(gf, n), median(ef, n), median(d, n), n
        }'
done
