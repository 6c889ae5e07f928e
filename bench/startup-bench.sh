#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of the game against an empty Qt main window of the same title,
# size and menus (EmptyWindow), the two run in turn on one X server of their
# own: milliseconds from launch to the mapped window and to its first frame
# (the program's first drawing into it), and peak resident memory, as medians
# per round, with the game's times as ratios of the empty window's (the median
# of the pairs' ratios) and its extra memory in MB.
# Usage: startup-bench.sh [-r ROUNDS] [-n PAIRS] [-w] NATIVE_BUILD [WINDOWS_BUILD]
#   NATIVE_BUILD   a Linux build folder (build/release): its programs, and
#                  the probe that times both platforms;
#   WINDOWS_BUILD  also the Windows build folder's programs under wine, in a
#                  fresh prefix;
#   -w             the Windows build alone.
set -euo pipefail

rounds=3
pairs=7
linux=1
while getopts r:n:w option; do
    case $option in
    r) rounds=$OPTARG ;;
    n) pairs=$OPTARG ;;
    w) linux=0 ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[[ $# -ge 1 ]] || { echo "usage: $0 [-r ROUNDS] [-n PAIRS] [-w] NATIVE_BUILD [WINDOWS_BUILD]" >&2; exit 2; }
native=$(realpath "$1")
windows=${2:+$(realpath "$2")}
# shellcheck source=../tests/harness/common.sh
source "$(dirname "$0")/../tests/harness/common.sh"
probe=$native/bench/StartupProbe
for program in "$probe" "$native/src/verdania" "$native/bench/EmptyWindow"; do
    [[ -x $program ]] || { echo "$program is missing: build $native first" >&2; exit 1; }
done

work=$(mktemp -d)
on_exit rm -rf "$work"
start_xvfb
export DISPLAY=$xvfb_display
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# probe SETTLE_MS command...: prints "map_ms frame_ms kB" for one start.
probe() {
    local settle=$1
    shift
    "$probe" Verdania "$settle" 60000 "$@" 2>>"$work/stderr"
}

# measure NAME SETTLE_MS 'GAME COMMAND' 'EMPTY COMMAND': the rounds of pairs.
measure() {
    local name=$1 settle=$2 game=$3 empty=$4
    # shellcheck disable=SC2086
    { probe "$settle" $game && probe "$settle" $empty; } >/dev/null
    echo "$name: launch to mapped window and to first frame (median ms), game/empty (median of pairs), peak RSS (median MB)"
    for round in $(seq "$rounds"); do
        : >"$work/pairs"
        for pair in $(seq "$pairs"); do
            # Each goes first in every other pair, so neither gains from its place.
            # shellcheck disable=SC2086
            if ((pair % 2)); then
                game_run=$(probe "$settle" $game) && empty_run=$(probe "$settle" $empty)
            else
                empty_run=$(probe "$settle" $empty) && game_run=$(probe "$settle" $game)
            fi && echo "$game_run $empty_run" >>"$work/pairs"
        done
        awk -v round="$round" '
            function median(a, n,   i, j, t) {
                for (i = 2; i <= n; ++i)
                    for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
                return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
            }
            NF == 6 {
                ++n; gt[n] = $1; gf[n] = $2; gm[n] = $3 / 1024; et[n] = $4; ef[n] = $5; em[n] = $6 / 1024
                rt[n] = $1 / $4; rf[n] = $2 / $5; d[n] = ($3 - $6) / 1024
            }
            END {
                if (n == 0) { print "  round " round ": no run completed"; exit 1 }
                printf "  round %d: mapped: game %.1f ms, empty %.1f ms, ratio %.3f; first frame: game %.1f ms, empty %.1f ms, ratio %.3f (%d pairs)\n",
                    round, median(gt, n), median(et, n), median(rt, n), median(gf, n), median(ef, n), median(rf, n), n
                printf "           game %.1f MB, empty %.1f MB, difference %+.2f MB\n", median(gm, n), median(em, n), median(d, n)
            }' "$work/pairs"
    done
}

if [[ $linux -eq 1 ]]; then
    measure "Linux (X11)" 300 "$native/src/verdania" "$native/bench/EmptyWindow"
fi

if [[ -n $windows ]]; then
    for program in "$windows/src/verdania.exe" "$windows/bench/EmptyWindow.exe"; do
        [[ -f $program ]] || { echo "$program is missing: build $windows first" >&2; exit 1; }
    done
    fresh_wine_prefix
    # One server for all the runs, as on a desktop where wine is already up.
    wineserver -p
    measure "Windows build under wine" 1000 "wine $windows/src/verdania.exe" \
        "wine $windows/bench/EmptyWindow.exe"
fi
