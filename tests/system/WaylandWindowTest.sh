#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the program as a native Wayland client of a headless Weston: its window
# must be mapped with the title Verdania and the application id the desktop
# entry is named after, and the program must end when told to.
# Usage: WaylandWindowTest.sh <verdania executable> <application id> <Qt wayland plugin>
# Exits 77 (skipped) when Weston or Qt's Wayland plugin is not installed.
set -euo pipefail

game=$1
app_id=$2
plugin=$3

command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
[[ -f $plugin ]] || { echo "SKIP: Qt's Wayland plugin $plugin is not installed"; exit 77; }

# shellcheck source=../harness/common.sh
source "$(dirname "$0")/../harness/common.sh"

# A runtime directory and socket of our own, away from any session's compositor.
work=$(mktemp -d)
on_exit rm -rf "$work"
export XDG_RUNTIME_DIR=$work
socket=verdania-test-$$
weston_pid=""
game_pid=""
stop_game() { [[ -z $game_pid ]] || kill "$game_pid" 2>/dev/null || true; }
stop_weston() { [[ -z $weston_pid ]] || { kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null; } || true; }
# A failure shows what the program said, without the Wayland protocol log.
show_game_log() {
    ((exit_status == 0)) || [[ ! -f $work/game.log ]] || grep -v '^\[' "$work/game.log" | head -n 20 >&2
}
keep_shots "$work"
on_exit show_game_log
on_exit stop_weston
on_exit stop_game

# Pixman renders the headless output so it can be read back; --debug lets
# weston-screenshooter ask for it.
weston --backend=headless-backend.so --use-pixman --debug --no-config --idle-time=0 \
    --width=800 --height=600 --socket="$socket" --log="$work/weston.log" 2>"$work/weston.err" &
weston_pid=$!
wait_until 10 test -S "$XDG_RUNTIME_DIR/$socket" || fail "Weston did not open its socket"
export WAYLAND_DISPLAY=$socket

# WAYLAND_DEBUG=1 logs every request and event of the client on stderr.
WAYLAND_DEBUG=1 QT_QPA_PLATFORM=wayland LC_ALL=C "$game" 2>"$work/game.log" &
game_pid=$!

# The toplevel's wl_surface entering an output means Weston has mapped it.
toplevel=""
surface=""
for _ in $(seq 80); do
    sleep 0.25
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended before its window appeared"
    if [[ -z $toplevel ]]; then
        xdg_surface=$(sed -n 's/.*xdg_surface@\([0-9]*\)\.get_toplevel(new id xdg_toplevel@\([0-9]*\)).*/\1 \2/p' "$work/game.log" | head -n 1)
        [[ -n $xdg_surface ]] || continue
        read -r xdg_surface toplevel <<<"$xdg_surface"
        surface=$(sed -n "s/.*get_xdg_surface(new id xdg_surface@$xdg_surface, wl_surface@\([0-9]*\)).*/\1/p" "$work/game.log" | head -n 1)
    fi
    grep -q "^\[[0-9. ]*\] wl_surface@$surface\.enter(" "$work/game.log" && break
done
[[ -n $toplevel ]] || fail "the program made no xdg_toplevel"
grep -q "^\[[0-9. ]*\] wl_surface@$surface\.enter(" "$work/game.log" || fail "Weston never showed the window"

title=$(sed -n "s/.*xdg_toplevel@$toplevel\.set_title(\"\(.*\)\")$/\1/p" "$work/game.log" | tail -n 1)
[[ $title == Verdania ]] || fail "the window is titled '$title', not Verdania"
id=$(sed -n "s/.*xdg_toplevel@$toplevel\.set_app_id(\"\(.*\)\")$/\1/p" "$work/game.log" | tail -n 1)
[[ $id == "$app_id" ]] || fail "the window's app id is '$id', not $app_id"

# A picture of the output, for a look (VERDANIA_SHOTS=<dir> keeps it).
sleep 0.5
(cd "$work" && weston-screenshooter >/dev/null 2>&1) || fail "weston-screenshooter could not read the output"
shots=("$work"/wayland-screenshot-*.png)
[[ -f ${shots[0]} ]] || fail "weston-screenshooter wrote no picture"
mv "${shots[0]}" "$work/wayland.png"

# Weston offers no client a way to close another's window, so the program is
# ended with SIGTERM, as a session's end would; it must go at once and quietly.
kill -TERM "$game_pid"
status=0
timeout 5 tail --pid="$game_pid" -f /dev/null || fail "the program did not end within 5 s of SIGTERM"
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 143 ]] || fail "the program ended with status $status, not by SIGTERM (143)"
kill -0 "$weston_pid" 2>/dev/null || fail "Weston died alongside the program"
if grep -v '^\[' "$work/game.log" | grep -Eiq 'warning|critical|fatal|error|broke'; then
    fail "the program complained"
fi

echo "PASS: Wayland window titled Verdania with app id $app_id; ended on SIGTERM"
