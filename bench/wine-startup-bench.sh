#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of two Windows builds of the game under wine, side by side: the
# two run in turn, in one wine prefix on an X server of their own. Each round
# of PAIRS pairs gives the median milliseconds from launch to the mapped
# window and to its first frame, and AFTER's as ratios of BEFORE's (the
# median of the pairs' ratios). Each start includes wine's own, the same for both.
# Usage: wine-startup-bench.sh PROBE BEFORE AFTER [ROUNDS [PAIRS]]
#   PROBE          bench/StartupProbe of a Linux build configured with -DVERDANIA_BENCH=ON
#   BEFORE, AFTER  two verdania.exe
set -euo pipefail

(($# >= 3)) || { echo "usage: $0 PROBE BEFORE AFTER [ROUNDS [PAIRS]]" >&2; exit 2; }
probe_program=$(realpath "$1")
before=$(realpath "$2")
after=$(realpath "$3")
rounds=${4:-3}
pairs=${5:-7}
# shellcheck source=../tests/harness/common.sh
source "$(dirname "$0")/../tests/harness/common.sh"
for file in "$probe_program" "$before" "$after"; do
    [[ -f $file ]] || fail "$file is missing"
done

work=$(mktemp -d)
on_exit rm -rf "$work"
start_xvfb
export DISPLAY=$xvfb_display
make_wine_prefix "$work/prefix"
export WINEPREFIX=$work/prefix WINEDEBUG=-all
on_exit stop_wineserver
# Both from the same folder of the prefix, under the same name, so they
# differ in nothing but their bytes.
cp "$before" "$work/before.exe"
cp "$after" "$work/after.exe"
# One wine server for every start, as on a desktop where wine already runs.
wineserver -p
# "map_ms frame_ms kB" for one start of $1 (the memory is wine's loader's,
# left unread).
probe() { "$probe_program" Verdania 300 20000 wine "$work/$1.exe" 2>/dev/null; }
{ probe before && probe after; } >/dev/null || : # the first starts fill the caches

for round in $(seq "$rounds"); do
    for pair in $(seq "$pairs"); do
        # Each goes first in every other pair, so neither gains from its place.
        if ((pair % 2)); then
            { b=$(probe before) && a=$(probe after); } || continue
        else
            { a=$(probe after) && b=$(probe before); } || continue
        fi
        echo "$a $b"
    done | awk -v round="$round" '
        function median(v, n,   i, j, t) {
            for (i = 2; i <= n; ++i)
                for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        NF == 6 { ++n; am[n] = $1; af[n] = $2; bm[n] = $4; bf[n] = $5; rm[n] = $1 / $4; rf[n] = $2 / $5 }
        END {
            if (n == 0) { print "round " round ": no run completed"; exit 1 }
            printf "round %d: mapped %.3fx (after %.1f ms, before %.1f ms), first frame %.3fx (%.1f ms, %.1f ms), %d pairs\n",
                round, median(rm, n), median(am, n), median(bm, n), median(rf, n), median(af, n), median(bf, n), n
        }'
done
