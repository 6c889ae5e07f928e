#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window manager closes the game's window in the same batch of events as
# a click on a menu entry: the game is held (SIGSTOP) while both arrive, in
# either order, and let go. Whatever it makes of them, About never stays up
# without the game's window, and once the window is gone (About closed too)
# the game ends by itself with exit code 0, as Program > Salir ends it.
# Usage (on an X server, e.g. with-xvfb.sh): WindowCloseTest.sh FACTS TRIES command...
#   TRIES  how many times each case is played
set -euo pipefail

# shellcheck source=/dev/null
source "$1"
tries=$2
shift 2
# shellcheck source=../harness/window-driver.sh
source "$(dirname "$0")/../harness/window-driver.sh"
wm_close() { "$(dirname "$0")/../harness/wm-close.py" "$1"; }

# ORDER|MENU|ENTRY: ORDER is close-first or click-first, within one batch;
# about-open closes the window while About is already up.
cases=(
    'close-first|program|About...'
    'click-first|program|About...'
    'about-open|program|About...'
    'close-first|program|S&alir'
    'click-first|program|S&alir'
    'close-first|game|Step'
    'click-first|game|Step'
)

shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
game_shown() { xdotool getwindowname "$window" >/dev/null 2>&1 && shown '^Verdania$'; }
about_shown() { shown '^About\.\.\.$'; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

# Waits at most 8 s for the game to end, then wants exit code 0.
expect_exit() {
    wait_until 8 ended || fail "$label: the game runs on $1 (try $try)"
    local status=0
    wait "$pid" || status=$?
    pid=""
    ((status == 0)) || fail "$label: exit code $status (try $try)"
}

# One try of the case; fails (exits) at the first fault.
play_case() {
    open_game 1 0 "$@"
    if [[ $order == about-open ]]; then
        pick_program_item About...
        wait_until 10 about_shown || fail "$label: About did not open"
        wm_close "$window"
    else
        "point_at_${menu}_item" "$item"
        kill -STOP "$pid"
        if [[ $order == close-first ]]; then
            wm_close "$window"
            xdotool click 1
        else
            xdotool click 1
            wm_close "$window"
        fi
        kill -CONT "$pid"
    fi
    # Until the game has made of it what it will; About's text caret may blink meanwhile.
    settle "$try-after" 50
    if about_shown; then
        game_shown || fail "$label: About is up without the game's window (try $try)"
        about=$(xdotool search --onlyvisible --name '^About\.\.\.$' | head -n 1)
        wm_close "$about"
        wait_until 5 about_gone || fail "$label: About did not close (try $try)"
        outcome="About opened over the window;"
    else
        outcome="no About;"
    fi
    if ended || ! game_shown; then
        expect_exit "without a window"
        echo "  try $try: $outcome the window went, the game ended with 0"
    else
        pick_program_item "S&alir"
        expect_exit "after Program > Salir"
        echo "  try $try: $outcome the window stayed, Salir ended the game with 0"
    fi
}

failed_cases=0
for entry in "${cases[@]}"; do
    IFS='|' read -r order menu item <<<"$entry"
    label="$order, $menu > $item"
    passed=0
    for ((try = 1; try <= tries; try++)); do
        # A try of its own, so that a failed one leaves no game behind it
        # and runs none of the script's own cleanups.
        # shellcheck disable=SC2034 # read by on_exit's trap
        if (verdania_cleanups=() && on_exit stop_game && play_case "$@"); then
            passed=$((passed + 1))
        fi
    done
    ((passed == tries)) || failed_cases=$((failed_cases + 1))
    echo "$( ((passed == tries)) && echo ok || echo FAIL): $label: $passed of $tries"
done
((failed_cases == 0)) || fail "$failed_cases of ${#cases[@]} cases failed"
echo "PASS: the game ends with its window, whatever arrives with the close"
