# SPDX-License-Identifier: MIT
# The shell library of the test harness: sourced (bash), never run. It builds
# on scripts/common.sh (fail, on_exit, wait_until, start_xvfb, release_build,
# load_facts) and adds what only the tests need:
#
#   keep_shots DIR               on exit, DIR's screenshots go to $VERDANIA_SHOTS if set
#   wait_for_window TITLE [SECONDS]  the id of the first visible window titled TITLE
#   pixels_differing A B [RECT]  how many pixels of two images differ, inside WxH+X+Y
#   wait_until_settled FILE [RECT] [SECONDS] [PIXELS]  screenshots until the screen holds still
#   make_wine_prefix DIR [DPI]   a fresh 32-bit wine prefix as the tests want it
#   start_wine LOG               WINEPREFIX's server and background processes, output to LOG
#   fresh_wine_prefix [DPI]      one in a temporary folder, exported as WINEPREFIX, started
#   phrase SECTION ENTRY [ARGS]  what the desktop or the page says, from the phrases table
#                                (phrase -: one such request a line on standard input)
#   literal TEXT                 TEXT as a regular expression (basic or extended) matching only it

# shellcheck shell=bash
# Some functions hand their results to the caller in variables (xvfb_display...).
# shellcheck disable=SC2034

[[ -n ${verdania_common_loaded:-} ]] && return 0
verdania_common_loaded=1
# shellcheck source=../../scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

verdania_sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# --- What the garden says ---

# SECTION is desktop or page, ENTRY one of src/accessibility/phrases.toml,
# ARGS in the order column row kind count playing (0 or 1); the kinds'
# names are the facts' flower_names.
phrase() {
    local flower kinds=()
    # shellcheck disable=SC2154 # flower_names comes from the facts
    for flower in "${flower_names[@]}"; do kinds+=(--flower "$flower"); done
    python3 "$verdania_sources/cmake/phrases.py" --table "$verdania_sources/src/accessibility/phrases.toml" \
        "${kinds[@]}" --say "$@"
}
# The characters special to both kinds escaped; one special to one kind only
# (an extended one, or a basic one escaped) is refused.
literal() {
    [[ $1 != *[\(\)+?{}\|]* ]] || fail "literal: '$1' holds a character special to one kind of expression"
    # shellcheck disable=SC2001 # each of a class, escaped in one pass
    sed 's/[][\.*^$]/\\&/g' <<<"$1"
}

keep_shots() { on_exit copy_shots "$1"; }
copy_shots() {
    [[ -z ${VERDANIA_SHOTS:-} ]] || { mkdir -p "$VERDANIA_SHOTS" && cp "$1"/*.png "$VERDANIA_SHOTS"/ 2>/dev/null; }
}

# --- X ---

wait_for_window() {
    local pattern ids deadline=$((SECONDS + ${2:-30}))
    # The title as a regular expression that matches it alone.
    # shellcheck disable=SC2001
    pattern="^$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1")\$"
    # Searched again and again rather than with --sync: xdotool dies of the X
    # error when any window it is reading goes away, as windows do while a
    # program (or wine) starts up.
    until ids=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null) && [[ -n $ids ]]; do
        if ((SECONDS >= deadline)); then
            echo "no window titled $1 within ${2:-30} s" >&2
            return 1
        fi
        sleep 0.2
    done
    head -n 1 <<<"$ids"
}

pixels_differing() {
    local a=$1 b=$2 dir status=0
    dir=$(mktemp -d)
    if [[ -n ${3:-} ]]; then
        a=$dir/a.png b=$dir/b.png
        convert "$1" -crop "$3" +repage "$a"
        convert "$2" -crop "$3" +repage "$b"
    fi
    # compare exits 1 when the images differ and prints the count either way,
    # whole with -precision (1.024e+06 without).
    compare -precision 12 -metric AE "$a" "$b" null: 2>&1 || status=$?
    rm -rf "$dir"
    echo
    ((status <= 1))
}

# Until RECT (the whole screen unless given) has looked the same for half a
# second, but for at most PIXELS pixels (0; a text caret blinks); the last
# screenshot is left in FILE. Fails after SECONDS (10).
wait_until_settled() {
    local file=$1 rect=${2:-} seconds=${3:-10} pixels=${4:-0} dir still=0 started=$SECONDS
    dir=$(mktemp -d)
    import -window root "$dir/last.png"
    while ((still < 2)); do
        if ((SECONDS - started >= seconds)); then
            rm -rf "$dir"
            echo "the screen did not settle within $seconds s" >&2
            return 1
        fi
        sleep 0.25
        import -window root "$dir/now.png"
        if [[ $(pixels_differing "$dir/last.png" "$dir/now.png" "$rect") -le $pixels ]]; then
            still=$((still + 1))
        else
            still=0
        fi
        mv "$dir/now.png" "$dir/last.png"
    done
    mv "$dir/last.png" "$file"
    rm -rf "$dir"
}

# --- Wine ---
# As a new Windows install would be, with two settings of the test machine's
# own: a screen of DPI dots per inch (96 unless given), and the Windows UI
# fonts, which wine lacks, mapped to DejaVu Sans, so Qt's menus get the system
# font's metrics instead of a wide serif fallback. Needs DISPLAY for wineboot.
make_wine_prefix() {
    rm -rf "$1"
    local -x WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all
    wineboot -i >/dev/null 2>&1
    local substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' font
    for font in 'MS Shell Dlg' 'MS Shell Dlg 2' Tahoma 'Segoe UI' 'MS Sans Serif' Arial; do
        wine reg add "$substitutes" /v "$font" /d 'DejaVu Sans' /f >/dev/null
    done
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${2:-96}" /f >/dev/null
    # Settings take effect once the prefix's server has written them and restarts.
    wineserver -k || true
}
# Wine's server, and the services and desktop process its first program
# starts, outlive the program and keep the standard streams they were given:
# started by a test's command, they would hold its output pipe open, and
# whoever reads it (ctest, a $(...)) would wait until they end. So they are
# started here, once, writing to LOG, and the server stays until stopped.
start_wine() {
    local -x WINEDEBUG=-all
    setsid wineserver -p </dev/null >>"$1" 2>&1
    setsid wineboot </dev/null >>"$1" 2>&1
}
stop_wineserver() { wineserver -k 2>/dev/null || true; }
fresh_wine_prefix() {
    local dir
    dir=$(mktemp -d)
    on_exit rm -rf "$dir"
    export WINEPREFIX=$dir/prefix WINEDEBUG=-all
    on_exit stop_wineserver
    make_wine_prefix "$WINEPREFIX" "${1:-96}"
    start_wine "$dir/wine.log"
}

