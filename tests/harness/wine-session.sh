#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One wine session for the Windows test programs: a fresh prefix and an X
# server of its own. Wine needs a display even for Qt's offscreen platform,
# and one prefix's processes must all share a display, so every test runs in
# the session that `start` opens and `stop` closes. Wine's server and
# background processes start here, once, their output in the session's
# wine.log, so no test pays for them or waits for them to let go of its output.
# Usage: wine-session.sh start|stop DIR
set -euo pipefail

action=$1
session=$2
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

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
    start_xvfb "$session/display"
    printf 'export DISPLAY=%q WINEPREFIX=%q WINEDEBUG=-all\nxvfb_pid=%q\n' \
        "$xvfb_display" "$session/prefix" "$xvfb_pid" >"$session/env"
    DISPLAY=$xvfb_display make_wine_prefix "$session/prefix"
    DISPLAY=$xvfb_display WINEPREFIX=$session/prefix start_wine "$session/wine.log"
    # Windows that no window manager manages: wine waits 2 s on every managed
    # window it hides for the manager the session lacks, which made the
    # tests on Qt's Windows platform 25 times slower.
    DISPLAY=$xvfb_display WINEPREFIX=$session/prefix WINEDEBUG=-all \
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$session/wine.log" 2>&1
    echo "wine session on display $xvfb_display"
    ;;
stop) stop ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
