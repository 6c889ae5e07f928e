#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One wine session for the Windows test programs: a fresh prefix and an X
# server of its own. Wine needs a display even for Qt's offscreen platform,
# and one prefix's processes must all share a display, so every test runs in
# the session that `start` opens and `stop` closes.
# Usage: wine-session.sh start|stop DIR
set -euo pipefail

action=$1
session=$2

stop() {
    if [[ -f $session/env ]]; then
        # shellcheck disable=SC1091
        source "$session/env"
        WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$session"
}

case $action in
start)
    stop
    mkdir -p "$session"
    # -displayfd picks a free display and tells which.
    Xvfb -displayfd 4 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 4>"$session/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -s $session/display ]] && break
        sleep 0.1
    done
    [[ -s $session/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
    display=:$(head -n 1 "$session/display")
    printf 'export DISPLAY=%q WINEPREFIX=%q WINEDEBUG=-all\nxvfb_pid=%q\n' \
        "$display" "$session/prefix" "$xvfb_pid" >"$session/env"
    DISPLAY=$display "$(dirname "$0")/make-wine-prefix.sh" "$session/prefix"
    echo "wine session on display $display"
    ;;
stop) stop ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
