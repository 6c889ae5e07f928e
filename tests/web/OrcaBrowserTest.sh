#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the page in a real browser window from the keyboard alone with the
# real screen reader listening, with its settings as it ships, and checks
# what Orca spoke: moving, toggling a cell (the flower planted named), each
# Game command summed up first, quiet play, About... with its name and
# first sentence, and Escape back to the cell.
# Usage: OrcaBrowserTest.sh chromium|firefox SITE SERVER FACTS
#   SITE    the built page's folder; SERVER scripts/serve-web.py; FACTS the
#   build's facts.sh. What the page says comes from the phrases table.
# Exits 77 when the browser, orca, speech-dispatcher, at-spi2-core or dbus is missing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/orca-session.sh
source "$here/../harness/orca-session.sh"

browser=$1 site=$2 server=$3
# shellcheck source=/dev/null
source "$4"
case $browser in
    chromium) program=chromium ;;
    firefox) program=firefox-esr ;;
    *) fail "no browser called $browser" ;;
esac
orca_prerequisites "$program" python3
orca_own_session "$0" "$@"

work=$(mktemp -d)
on_exit rm -rf "$work"
# VERDANIA_SHOTS=<dir> keeps what Orca spoke (and its log) for a look.
keep_speech() {
    [[ -z ${VERDANIA_SHOTS:-} ]] || { mkdir -p "$VERDANIA_SHOTS" &&
        cp "$orca_speech" "$VERDANIA_SHOTS/speech-$browser.txt" &&
        { [[ ! -f $work/orca-debug.txt ]] || cp "$work/orca-debug.txt" "$VERDANIA_SHOTS/orca-debug-$browser.txt"; }; }
}
on_exit keep_speech

orca_start_speech "$work"
orca_start_bus
orca_start "$work"

python3 "$server" "$site" 0 >"$work/address" 2>/dev/null &
on_exit orca_stop_pid $!
wait_until 10 test -s "$work/address" || fail "the page's server did not start"
url=$(head -n 1 "$work/address")${VERDANIA_PAGE_QUERY:-}

# A fresh profile that asks nothing at its first start and talks to no network.
mkdir -p "$work/profile"
case $browser in
    chromium)
        options=(--user-data-dir="$work/profile" --no-first-run --no-default-browser-check
            --disable-background-networking --disable-component-update --disable-sync
            --password-store=basic "--window-position=0,0" "--window-size=1000,700")
        # Chromium refuses its sandbox to root.
        [[ $(id -u) != 0 ]] || options+=(--no-sandbox)
        ;;
    firefox)
        cat >"$work/profile/user.js" <<'EOF'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("browser.sessionstore.resume_from_crash", false);
EOF
        options=(--profile "$work/profile" --no-remote --new-instance --width 1000 --height 700)
        ;;
esac
"$program" "${options[@]}" "$url" >"$work/browser.log" 2>&1 &
browser_pid=$!
on_exit orca_stop_pid "$browser_pid"

# Waits until Orca has said a line matching regular expression $2 since mark $1.
expect() {
    wait_until "${3:-5}" said_like "$1" "$2" || {
        echo "Orca said instead:" >&2
        spoken_since "$1" >&2
        fail "Orca did not say /$2/ in $browser"
    }
}
# The time from pressing to the first line matching $3, since mark $1 and pressed at $2.
delay() {
    spoken_timed_since "$1" | awk -v p="$2" -v want="$3" '{
        said = $0; sub(/^[^ ]* /, "", said)
        if (said ~ want) { printf "%.2f", $1 - p; exit }
    }'
}
# Speaks $1 since mark $2 as heard, for the log.
heard() { echo "$1: $(spoken_since "$2" | paste -sd'|')"; }

wait_until 60 said_like 0 "Verdania" || { spoken_since 0 >&2; fail "Orca did not present the page in $browser"; }
window=$(xdotool search --onlyvisible --name "Verdania" | head -n 1)
[[ -n $window ]] || fail "no window shows the page"
# No window manager gives the window the keyboard, so the test does.
xdotool windowfocus --sync "$window"
# Until Orca has said all it says of the page: a second without a word.
quiet() {
    local before
    before=$(speech_mark)
    sleep 1
    [[ $(speech_mark) == "$before" ]]
}
wait_until 20 quiet || fail "Orca did not stop presenting the page in $browser"

# Tab to the menu bar (from the browser's own bar, where the focus may be
# first), Tab again into the garden.
for tab in 1 2 3 4; do
    mark=$(speech_mark)
    key Tab
    ! wait_until 2 said_like "$mark" "^Program collapsed" || break
    ((tab < 4)) || fail "Tab did not reach the menu bar in $browser"
done
wait_until 10 quiet
mark=$(speech_mark)
key Tab
expect "$mark" "^$(literal "$(phrase page cell 1 1 0)")"
heard "Tab into the garden" "$mark"

# Moving: each arrow speaks the cell it reaches, around the wrapping edges.
# shellcheck disable=SC2154 # garden_size comes from the facts
n=$garden_size
while read -r arrow x y; do
    mark=$(speech_mark)
    key "$arrow"
    expect "$mark" "^$(literal "$(phrase page cell "$x" "$y" 0)")"
    heard "$arrow" "$mark"
done <<EOF
Right 2 1
Left 1 1
Left $n 1
Home 1 1
End $n 1
ctrl+End $n $n
ctrl+Home 1 1
EOF

# A cell's name up to what it holds.
place() {
    local named content
    named=$(phrase page cell "$1" "$2" 0) content=$(phrase page content 0)
    echo "${named%"$content"}"
}
# What the page says for entry $1 with any count of flowers but one, as a
# regular expression, basic or extended.
counted() { literal "$(phrase page "$1" 98765)" | sed 's/98765/[0-9][0-9]*/'; }
# The flowers' names as the page says them, and an empty cell's word, as
# extended regular expressions.
# shellcheck disable=SC2154 # flower_kinds comes from the facts
flowers="($(for kind in $(seq "$flower_kinds"); do literal "$(phrase page content "$kind")"; done | paste -sd'|'))"
empty=$(literal "$(phrase page content 0)")
# Like delay, for an extended regular expression.
delay_e() {
    spoken_timed_since "$1" | awk -v p="$2" -v want="$3" '{
        said = $0; sub(/^[^ ]* /, "", said)
        if (said ~ want) { printf "%.2f", $1 - p; exit }
    }'
}
within() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d != "" && d <= limit) }'; }
said_like_e() { spoken_since "$1" | grep -Eq -- "$2"; }

# Toggling: after the key's echo, within a second, the cell's new content
# once: a flower's name when planted, the empty cell's word or "not
# pressed" when pulled.
# $2 is plant, pull or either; toggled says which it was.
toggle() {
    local mark pressed want took heard_lines
    mark=$(speech_mark)
    pressed=$(now)
    key "$1"
    case $2 in
        plant) want="^$flowers" ;;
        pull) want="^($empty|not pressed)" ;;
        *) want="^($flowers|$empty|not pressed)" ;;
    esac
    wait_until 5 said_like_e "$mark" "$want" || {
        spoken_since "$mark" >&2
        fail "$1 on column $column was not heard as /$want/ in $browser"
    }
    took=$(delay_e "$mark" "$pressed" "$want")
    wait_until 10 quiet
    heard "$1 on column $column (after $took s)" "$mark"
    within "$took" 1.0 || fail "$1 on column $column was heard $took s after the key in $browser"
    heard_lines=$(spoken_since "$mark")
    if grep -Eq -- "^$flowers" <<<"$heard_lines"; then
        toggled=plant
        [[ $(grep -Ec -- "$flowers" <<<"$heard_lines") -eq 1 ]] ||
            fail "$1 on column $column named the flower more than once: $(paste -sd'|' <<<"$heard_lines")"
    else
        toggled=pull
        ! grep -Eq -- "$flowers" <<<"$heard_lines" ||
            fail "$1 on column $column pulled a flower but named one: $(paste -sd'|' <<<"$heard_lines")"
    fi
}
for column in 2 3 4; do
    key Right
    toggle space plant
done
toggle Return pull
toggle Return plant

# A command from the Game menu: the first thing said after the Return's
# echo, within half a second, is its summary, once, and at most four
# utterances follow the echo.
game_command() {
    local mark pressed entry opened took after
    opened=$(speech_mark)
    key F10
    key Right
    for entry in Clear Randomize Step Start Stop; do
        key Down
        [[ $entry != "$1" ]] || break
    done
    wait_until 10 quiet
    mark=$(speech_mark)
    pressed=$(now)
    key Return
    expect "$mark" "$2"
    wait_until 10 quiet
    took=$(delay "$mark" "$pressed" "$2")
    heard "Game > $1 (after $took s)" "$mark"
    within "$took" 0.5 || fail "Game > $1 was summed up $took s after Return in $browser"
    after=$(spoken_since "$mark" | sed '1{/^return *$/d}')
    head -n 1 <<<"$after" | grep -q -- "$2" ||
        fail "Game > $1 was not summed up first in $browser: $(paste -sd'|' <<<"$after")"
    (($(wc -l <<<"$after") <= 4)) ||
        fail "Game > $1 gave $(wc -l <<<"$after") utterances after the Return in $browser: $(paste -sd'|' <<<"$after")"
    [[ $(spoken_since "$mark" | grep -c -- "$2") -eq 1 ]] || fail "Game > $1 was summed up more than once in $browser"
    # Nor from leaving the garden for the menu, while the clock may change the cell.
    ! spoken_since "$opened" | grep -q '^\(not \)*pressed' || fail "Orca spoke a bare state around Game > $1 in $browser"
}
game_command Step "^$(literal "$(phrase page changed 3)")"
game_command Randomize "^$(counted changed)"
# A cell Randomize changed is heard as it now is, both ways.
toggle space either
first=$toggled
toggle space either
[[ $toggled != "$first" ]] || fail "two Spaces on one cell were both heard as a $first in $browser"
game_command Start "^$(literal "$(phrase page started)")"
# While the clock runs Orca says nothing of its own.
mark=$(speech_mark)
sleep 3
[[ -z $(spoken_since "$mark") ]] || fail "Orca spoke during play in $browser: $(spoken_since "$mark" | paste -sd'|')"
mark=$(speech_mark)
key Left
expect "$mark" "^$(literal "$(place 3 1)")"
heard "Left while playing" "$mark"
game_command Stop "^$(counted stopped)"
game_command Clear "^$(literal "$(phrase page changed 0)")"

# About: the dialog's name and the text's whole first sentence, within a
# second of the Return; Escape speaks the cell the focus is back on.
key F10
mark=$(speech_mark)
key Down
expect "$mark" "^About"
wait_until 10 quiet
mark=$(speech_mark)
pressed=$(now)
key Return
# shellcheck disable=SC2154 # about_text comes from the facts
read -ra about_words <<<"$about_text"
expect "$mark" "$(literal "${about_words[*]:0:4}")"
sentence=$(literal "${about_text%%.*}.")
expect "$mark" "$sentence"
wait_until 10 quiet
heard "About" "$mark"
took=$(delay "$mark" "$pressed" "$sentence")
within "$took" 1.0 || fail "About's first sentence was heard $took s after Return in $browser"
said_like_e "$mark" "^About( |$)" || fail "About's name was not heard in $browser"
mark=$(speech_mark)
key Escape
expect "$mark" "^$(literal "$(place 3 1)")"
wait_until 10 quiet
heard "Escape" "$mark"
# Nothing said before About comes back, nor another cell: none of what the
# page says after a command, nor the place of a cell in another column.
empty_word=$(phrase page content 0)
{
    for ((count = 0; count <= n * n; ++count)); do
        echo "page changed $count" && echo "page stopped $count"
    done
    echo "page started"
    for ((y = 1; y <= n; ++y)); do
        for ((x = 1; x <= n; ++x)); do
            ((x == 3)) || echo "page cell $x $y 0"
        done
    done
} | phrase - | while read -r said; do echo "${said%"$empty_word"}"; done >"$work/unwanted"
! spoken_since "$mark" | grep -qF -f "$work/unwanted" ||
    fail "after Escape Orca said: $(spoken_since "$mark" | paste -sd'|')"
# "About..." is About to a listener.
! grep -q "dot dot dot" "$orca_speech" || fail "Orca said \"dot dot dot\" in $browser: $(grep -m 1 "dot dot dot" "$orca_speech")"

echo "PASS: Orca in $browser spoke every move, toggle, command and the About text"
