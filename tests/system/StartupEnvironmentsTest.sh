#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real program in environments a launcher or a new user may give
# it, each from a table. Every case either starts (a window on the screen,
# at the normal scale where it should be, that closes from its own menu with
# exit code 0) or exits non-zero with a message; never a signal, a hang or
# silence. The Windows build runs under wine, in a fresh prefix, with the
# cases that apply there.
# Usage: StartupEnvironmentsTest.sh FACTS verdania|verdania.exe
#   FACTS   the facts.sh of the build: the board's design size at 96 dpi
set -euo pipefail
# shellcheck source=/dev/null
source "$1"
design_w=$design_width
program=$2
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

if [[ $program == *.exe ]]; then
    where=wine
    fresh_wine_prefix
    # Wine hands no QT_* variable on to the program, so cmd sets them again;
    # without one the program starts straight from wine, with no console.
    cat >"$work/game" <<'WINE'
#!/usr/bin/env bash
program=$1
shift
settings=$(compgen -e | grep '^QT_' || true)
[[ -n $settings ]] || exec wine "$program" "$@"
command="$(winepath -w "$program") $*"
for name in $settings; do command="set $name=${!name}&& $command"; done
exec wine cmd /c "$command"
WINE
    chmod +x "$work/game"
    # shellcheck disable=SC2034 # used by the commands of the table
    game=("$work/game" "$program")
else
    where=x11
    # shellcheck disable=SC2034
    game=("$program")
fi

# Runs a command with its standard error a pipe whose reader has ended.
cat >"$work/dead-stderr" <<'DEAD'
#!/usr/bin/env bash
exec 2> >(exit 0)
wait $!
exec "$@"
DEAD
chmod +x "$work/dead-stderr"

# Runs a command while the X resources give the screen a resolution of $1 dpi,
# as a desktop's settings write them.
cat >"$work/xft-dpi" <<'DPI'
#!/usr/bin/env bash
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t'"$1"$'\n'
shift
status=0
"$@" || status=$?
xprop -root -remove RESOURCE_MANAGER
exit "$status"
DPI
chmod +x "$work/xft-dpi"

# A display number no server answers on.
dead=225
while [[ -e /tmp/.X11-unix/X$dead || -e /tmp/.X$dead-lock ]]; do dead=$((dead + 1)); done
# A runtime folder others may read, and one with no compositor's socket in it.
mkdir -m 0755 "$work/open-runtime"
mkdir -m 0700 "$work/runtime"

# WHERE|EXPECT|CASE|COMMAND: the case runs where WHERE is all, x11 or wine;
# COMMAND runs in the shell with "${game[@]}" as the program. The commands
# expand when they run, not here.
#   normal     starts at the design width
#   warns VAR  starts at the design width, with one warning naming VAR
#   fits       starts on the screen at a size it holds, though Qt was asked for more
#   refuses    exits non-zero with Qt's message and the game's hint; on
#              Windows Qt's message is a message box, confirmed here
# shellcheck disable=SC2016
cases=(
    'all|normal|plain start|"${game[@]}"'
    'x11|normal|stderr closed, no XDG_RUNTIME_DIR|env -u XDG_RUNTIME_DIR "${game[@]}" 2>&-'
    'x11|normal|stderr closed, XDG_RUNTIME_DIR not 0700|env XDG_RUNTIME_DIR="$work/open-runtime" "${game[@]}" 2>&-'
    'all|normal|stdin, stdout and stderr closed|env -u XDG_RUNTIME_DIR "${game[@]}" <&- >&- 2>&-'
    'x11|normal|stderr a pipe nobody reads, no XDG_RUNTIME_DIR|env -u XDG_RUNTIME_DIR "$work/dead-stderr" "${game[@]}"'
    'x11|refuses|DISPLAY unset|env -u DISPLAY "${game[@]}"'
    'x11|refuses|DISPLAY empty|env DISPLAY= "${game[@]}"'
    'x11|refuses|DISPLAY of no server|env DISPLAY=:$dead "${game[@]}"'
    'x11|refuses|DISPLAY garbage|env DISPLAY=garbage "${game[@]}"'
    'x11|refuses|-display of no server|"${game[@]}" -display :$dead'
    'all|refuses|-platform nonsense|"${game[@]}" -platform nonsense'
    'all|refuses|QT_QPA_PLATFORM=nonsense|env QT_QPA_PLATFORM=nonsense "${game[@]}"'
    'x11|refuses|QT_QPA_PLATFORM=wayland, no compositor|env XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=wayland "${game[@]}"'
    'all|warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=0|env QT_SCALE_FACTOR=0 "${game[@]}"'
    'all|warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=nan|env QT_SCALE_FACTOR=nan "${game[@]}"'
    'all|warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=inf|env QT_SCALE_FACTOR=inf "${game[@]}"'
    'all|warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=-1|env QT_SCALE_FACTOR=-1 "${game[@]}"'
    'all|warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=1e9|env QT_SCALE_FACTOR=1e9 "${game[@]}"'
    'all|warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=0.001|env QT_SCALE_FACTOR=0.001 "${game[@]}"'
    'all|warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=1e-5|env QT_SCALE_FACTOR=1e-5 "${game[@]}"'
    'all|warns QT_SCALE_FACTOR|QT_SCALE_FACTOR=1e-300|env QT_SCALE_FACTOR=1e-300 "${game[@]}"'
    'x11|warns times its size|QT_SCALE_FACTOR=0.5, below the design size|env QT_SCALE_FACTOR=0.5 "${game[@]}"'
    'x11|warns times its size|Xft.dpi: 5000|"$work/xft-dpi" 5000 "${game[@]}"'
    'x11|warns times its size|Xft.dpi: 192 and QT_SCALE_FACTOR=10|env QT_SCALE_FACTOR=10 "$work/xft-dpi" 192 "${game[@]}"'
    'x11|normal|Xft.dpi: 192 and QT_SCALE_FACTOR=0.5|env QT_SCALE_FACTOR=0.5 "$work/xft-dpi" 192 "${game[@]}"'
    'all|warns QT_SCREEN_SCALE_FACTORS|QT_SCREEN_SCALE_FACTORS=-3;1e9|env "QT_SCREEN_SCALE_FACTORS=-3;1e9" "${game[@]}"'
    'x11|normal|QT_SCALE_FACTOR=abc, which Qt ignores|env QT_SCALE_FACTOR=abc "${game[@]}"'
    'all|fits|QT_SCALE_FACTOR=3, larger than the screen|env QT_SCALE_FACTOR=3 "${game[@]}"'
    'x11|fits|-geometry 100000x100000|"${game[@]}" -geometry 100000x100000'
    'x11|fits|-geometry +5000+5000, off the screen|"${game[@]}" -geometry +5000+5000'
    'all|warns QT_FONT_DPI|QT_FONT_DPI=100000|env QT_FONT_DPI=100000 "${game[@]}"'
)

# Program > S&alir from the keyboard: Alt reaches the menu bar, Down opens
# Program, Up wraps to its last entry. A window that does not answer stays.
# The keys come in order, but the menu must be open, as the screen shows,
# before Up and Return reach it; a window that does not answer gets 5 s.
close_from_menu() {
    import -window root "$work/menu-closed.png"
    xdotool key alt Down
    wait_until 5 screen_differs "$work/menu-closed.png" || true
    xdotool key Up Return
}
screen_differs() {
    import -window root "$work/menu-now.png"
    [[ $(pixels_differing "$1" "$work/menu-now.png") -gt 0 ]]
}

failed_cases=0
case_failed() {
    echo "FAIL: $label: $*" >&2
    failures=$((failures + 1))
}

# A screenshot of the case, kept with VERDANIA_SHOTS.
shot_case() {
    wait_until_settled "$work/$(printf %02d "$case_number")-$(tr -c 'A-Za-z0-9\n' - <<<"$label").png" "" 20 ||
        case_failed "the screen did not settle"
}

case_number=0
for entry in "${cases[@]}"; do
    IFS='|' read -r runs_on expect label command <<<"$entry"
    case_number=$((case_number + 1))
    [[ $runs_on == all || $runs_on == "$where" ]] || continue
    : >"$work/stderr"
    failures=0
    # A hang shows as the time limit's 124, or a KILL.
    eval "timeout -k 5 30 $command" 2>"$work/stderr" &
    pid=$!
    if [[ $expect == refuses ]]; then
        if [[ $where == wine ]]; then
            # Qt's message box, under the program's own name.
            if wait_for_window verdania 20 >/dev/null; then
                shot_case
                xdotool key Return
            else
                case_failed "no message box"
            fi
        fi
        status=0
        wait "$pid" || status=$?
        if ((status == 124 || status >= 128)); then
            case_failed "ended by a signal or hung (exit code $status)"
        elif ((status == 0)); then
            case_failed "exited 0 without a window"
        elif [[ $where == x11 ]] && ! grep -q 'platform plugin' "$work/stderr"; then
            case_failed "no message from Qt: $(cat "$work/stderr")"
        elif ! grep -q '^verdania: no window can be opened' "$work/stderr"; then
            case_failed "no hint after Qt's message: $(cat "$work/stderr")"
        fi
        ((failures == 0)) || failed_cases=$((failed_cases + 1))
        ((failures > 0)) || echo "ok: $label: exit code $status, $(tail -n 1 "$work/stderr")"
        continue
    fi

    if ! window=$(wait_for_window Verdania 20); then
        kill -0 "$pid" 2>/dev/null && kill "$pid"
        status=0
        wait "$pid" || status=$?
        case_failed "no window (exit code $status): $(cat "$work/stderr")"
        failed_cases=$((failed_cases + 1))
        continue
    fi
    shot_case
    eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
    case $expect in
    normal | warns*)
        ((WIDTH == design_w)) || case_failed "started $WIDTH wide, not at the normal scale ($design_w)"
        ;;
    fits)
        ((WIDTH <= screen_w + slack && HEIGHT <= screen_h + slack)) ||
            case_failed "started at ${WIDTH}x$HEIGHT, larger than the ${screen_w}x$screen_h screen"
        ((X >= -slack && Y >= -slack && X + WIDTH <= screen_w + slack && Y + HEIGHT <= screen_h + slack)) ||
            case_failed "started at ${WIDTH}x$HEIGHT+$X+$Y, not on the ${screen_w}x$screen_h screen"
        ;;
    esac
    # Without a console, Windows programs log to the debugger, not to stderr.
    if [[ $expect == warns* && $where == x11 ]]; then
        variable=${expect#warns }
        [[ $(grep -c "$variable" "$work/stderr") == 1 ]] ||
            case_failed "no one-line warning naming $variable: $(cat "$work/stderr")"
    fi
    close_from_menu
    status=0
    wait "$pid" || status=$?
    ((status == 0)) || case_failed "exit code $status after closing from the menu"
    ((failures == 0)) || failed_cases=$((failed_cases + 1))
    ((failures > 0)) || echo "ok: $label: ${WIDTH}x$HEIGHT, exit code $status"
done

((failed_cases == 0)) || fail "$failed_cases environments failed"
echo "PASS: every environment starts or says why"
