#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real program in environments a launcher or a new user may give
# it, each from a table. Every case either starts (a window on the screen,
# at the normal scale where it should be, that closes from its own menu with
# exit code 0) or exits non-zero with a message; never a signal, a hang or
# silence.
# Usage: StartupEnvironmentsTest.sh DESIGN verdania
#   DESIGN  the board's design size at 96 dpi, WxH
set -euo pipefail
design_w=${1%x*}
# shellcheck disable=SC2034 # used by the commands of the table
game=$2
# shellcheck source=../harness/common.sh
source "$(dirname "$0")/../harness/common.sh"

start_xvfb
export DISPLAY=$xvfb_display
screen_w=1280 screen_h=800
# Qt rounds the scaled screen to whole logical pixels, which at a large
# scale may reach a few pixels past its edge.
slack=4
work=$(mktemp -d)
on_exit rm -rf "$work"
keep_shots "$work"
unset WAYLAND_DISPLAY
export LC_ALL=C
# A display number no server answers on.
dead=225
while [[ -e /tmp/.X11-unix/X$dead || -e /tmp/.X$dead-lock ]]; do dead=$((dead + 1)); done
# A runtime folder others may read, and one with no compositor's socket in it.
mkdir -m 0755 "$work/open-runtime"
mkdir -m 0700 "$work/runtime"

# EXPECT|CASE|COMMAND, COMMAND run by the shell with $game.
# The commands expand when they run, not here.
# shellcheck disable=SC2016
#   normal     starts at the design width
#   warns VAR  starts at the design width, with one warning naming VAR
#   fits       starts at a size the screen holds, though Qt was asked for more
#   refuses    exits non-zero with Qt's message and the game's hint
cases=(
    'normal|plain start|"$game"'
    'normal|stderr closed, no XDG_RUNTIME_DIR|env -u XDG_RUNTIME_DIR "$game" 2>&-'
    'normal|stderr closed, XDG_RUNTIME_DIR not 0700|env XDG_RUNTIME_DIR="$work/open-runtime" "$game" 2>&-'
    'normal|stdin, stdout and stderr closed|env -u XDG_RUNTIME_DIR "$game" <&- >&- 2>&-'
    'refuses|DISPLAY unset|env -u DISPLAY "$game"'
    'refuses|DISPLAY empty|env DISPLAY= "$game"'
    'refuses|DISPLAY of no server|env DISPLAY=:$dead "$game"'
    'refuses|DISPLAY garbage|env DISPLAY=garbage "$game"'
    'refuses|-display of no server|"$game" -display :$dead'
    'refuses|-platform nonsense|"$game" -platform nonsense'
    'refuses|QT_QPA_PLATFORM=nonsense|env QT_QPA_PLATFORM=nonsense "$game"'
    'refuses|QT_QPA_PLATFORM=wayland, no compositor|env XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=wayland "$game"'
    'warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=0|env QT_SCALE_FACTOR=0 "$game"'
    'warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=nan|env QT_SCALE_FACTOR=nan "$game"'
    'warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=inf|env QT_SCALE_FACTOR=inf "$game"'
    'warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=-1|env QT_SCALE_FACTOR=-1 "$game"'
    'warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=1e9|env QT_SCALE_FACTOR=1e9 "$game"'
    'warns QT_SCREEN_SCALE_FACTORS|QT_SCREEN_SCALE_FACTORS=-3;1e9|env "QT_SCREEN_SCALE_FACTORS=-3;1e9" "$game"'
    'normal|QT_SCALE_FACTOR=abc, which Qt ignores|env QT_SCALE_FACTOR=abc "$game"'
    'fits|QT_SCALE_FACTOR=3, larger than the screen|env QT_SCALE_FACTOR=3 "$game"'
    'fits|-geometry 100000x100000|"$game" -geometry 100000x100000'
    'warns QT_FONT_DPI|QT_FONT_DPI=100000|env QT_FONT_DPI=100000 "$game"'
)

# Program > S&alir from the keyboard: Alt reaches the menu bar, Down opens
# Program, Up wraps to its last entry. A window that does not answer stays.
close_from_menu() {
    xdotool key alt
    sleep 0.3
    xdotool key Down
    sleep 0.3
    xdotool key Up Return
}

failures=0
case_failed() {
    echo "FAIL: $label: $*" >&2
    failures=$((failures + 1))
}

shot_number=0
for entry in "${cases[@]}"; do
    IFS='|' read -r expect label command <<<"$entry"
    shot_number=$((shot_number + 1))
    : >"$work/stderr"
    before=$failures
    # A hang shows as the time limit's 124, or a KILL.
    eval "timeout -k 5 30 $command" 2>"$work/stderr" &
    pid=$!
    if [[ $expect == refuses ]]; then
        status=0
        wait "$pid" || status=$?
        if ((status == 124 || status >= 128)); then
            case_failed "ended by a signal or hung (exit code $status)"
        elif ((status == 0)); then
            case_failed "exited 0 without a window"
        elif ! grep -q 'platform plugin' "$work/stderr"; then
            case_failed "no message from Qt: $(cat "$work/stderr")"
        elif ! grep -q '^verdania: no window can be opened' "$work/stderr"; then
            case_failed "no hint after Qt's message: $(cat "$work/stderr")"
        else
            echo "ok: $label: exit code $status, $(tail -n 1 "$work/stderr")"
        fi
        continue
    fi

    if ! window=$(wait_for_window Verdania 20); then
        kill -0 "$pid" 2>/dev/null && kill "$pid"
        status=0
        wait "$pid" || status=$?
        case_failed "no window (exit code $status): $(cat "$work/stderr")"
        continue
    fi
    wait_until_settled "$work/$(printf %02d "$shot_number")-$(tr -c 'A-Za-z0-9\n' - <<<"$label").png" "" 20 ||
        case_failed "the screen did not settle"
    eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
    case $expect in
    normal | warns*)
        ((WIDTH == design_w)) || case_failed "started $WIDTH wide, not at the normal scale ($design_w)"
        ;;
    fits)
        ((WIDTH <= screen_w + slack && HEIGHT <= screen_h + slack)) ||
            case_failed "started at ${WIDTH}x$HEIGHT, larger than the ${screen_w}x$screen_h screen"
        ;;
    esac
    if [[ $expect == warns* ]]; then
        variable=${expect#warns }
        [[ $(grep -c "$variable" "$work/stderr") == 1 ]] ||
            case_failed "no one-line warning naming $variable: $(cat "$work/stderr")"
    fi
    close_from_menu
    status=0
    wait "$pid" || status=$?
    ((status == 0)) || case_failed "exit code $status after closing from the menu"
    ((failures > before)) || echo "ok: $label: ${WIDTH}x$HEIGHT, exit code $status"
done

((failures == 0)) || fail "$failures of ${#cases[@]} environments failed"
echo "PASS: every environment starts or says why"
