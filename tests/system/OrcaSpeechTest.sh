#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real program from the keyboard alone with the real screen reader
# listening, and checks what Orca spoke: speech-dispatcher writes every
# utterance into a file instead of a sound card. Moving and toggling a cell,
# Game > Randomize, Step, Start and Stop, and Program > About... are each
# played with held keys, as a person presses them, and Orca's words are
# checked against the cells and the flower count on the screen.
# Usage (on an X server, e.g. with-xvfb.sh): OrcaSpeechTest.sh ORDER FACTS FLOWERS_DIR command...
#   ORDER   orca-first: Orca already runs as the game starts, as on a desktop;
#           game-first: Orca is started once the window shows;
#           bus-first: the session bus has started the accessibility bus, and
#           its address is not on the X root window, as on a Wayland desktop;
#           then the game, then Orca
#   FACTS   the facts.sh of the build: design size, garden size, flower kinds, About text
# What the game says comes from the phrases table (phrase, tests/harness/common.sh).
# Exits 77 when orca, speech-dispatcher, at-spi2-core or dbus is missing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/orca-session.sh
source "$here/../harness/orca-session.sh"
orca_prerequisites
# Said at once rather than after waiting for a window Orca never presents.
orca_require_alone
orca_own_session --unforced "$0" "$@"

order=$1
[[ $order =~ ^(orca|game|bus)-first$ ]] || { echo "ORDER is orca-first, game-first or bus-first, not $order" >&2; exit 2; }
# shellcheck source=/dev/null
source "$2"
flowers=$3
shift 3
# shellcheck source=../harness/window-driver.sh
source "$here/../harness/window-driver.sh"

# VERDANIA_SHOTS=<dir> keeps what Orca spoke beside the screenshots.
keep_speech() { [[ -z ${VERDANIA_SHOTS:-} ]] || { mkdir -p "$VERDANIA_SHOTS" && cp "$orca_speech" "$work"/orca-debug.txt "$VERDANIA_SHOTS"/ 2>/dev/null; }; }
on_exit keep_speech
orca_start_speech "$work"

# Waits until Orca has said line $2 since mark $1, or a line matching
# regular expression $2.
expect() {
    wait_until 5 said "$1" "$2" || {
        echo "Orca said instead:" >&2
        spoken_since "$1" >&2
        fail "Orca did not say '$2'"
    }
}
expect_like() {
    wait_until 5 said_like "$1" "$2" || {
        echo "Orca said instead:" >&2
        spoken_since "$1" >&2
        fail "Orca said nothing like '$2'"
    }
}

# Waits until Orca has said nothing for a second, which is when everything
# one key made it say has been said.
quiet_for_a_second() {
    local before
    before=$(speech_mark)
    sleep 1
    [[ $(speech_mark) == "$before" ]]
}
settled_speech() { wait_until 15 quiet_for_a_second || fail "Orca never fell silent"; }
# Prints what Orca said since mark $1, a line per utterance, once it is quiet.
heard_since() {
    settled_speech
    spoken_since "$1"
}
# Says on the log what a key made Orca say, with the count: the test's record.
report_heard() { echo "Heard after $1: $(wc -l <<<"$2"): $(paste -sd'|' <<<"$2")" >&2; }
# Orca is timed only without its debug log, which slows it down.
within() {
    [[ -n ${VERDANIA_ORCA_DEBUG:-} ]] || awk -v d="$1" -v l="$2" 'BEGIN { exit !(d <= l) }'
}

# The garden's side, and the About text's first words, which Orca reads as
# the dialog opens, as a regular expression.
# shellcheck disable=SC2154 # garden_size and about_text come from the facts
n=$garden_size && read -ra about_words <<<"$about_text"
# shellcheck disable=SC2001
about_start=$(sed 's/[][\.*^$]/\\&/g' <<<"${about_words[*]:0:4}")
# shellcheck disable=SC2001
first_sentence=$(sed 's/[][\.*^$]/\\&/g' <<<"${about_text%%$'\n'*}")

# What the desktop says, from the phrases table, as Orca says it: an
# utterance ends in a full stop.
said_phrase() { echo "$(phrase desktop "$@")."; }
# Every name cell ($1, $2) can have, and every summary, a line each; and the
# summaries of a stopped garden by count, from none, as a line each.
# shellcheck disable=SC2154 # flower_kinds comes from the facts
names_of() { for kind in $(seq 0 "$flower_kinds"); do echo "desktop cell $1 $2 $kind"; done | phrase - | sed 's/$/./'; }
for playing in 0 1; do
    for ((count = 0; count <= n * n; ++count)); do echo "desktop summary $count $playing"; done
done | phrase - | sed 's/$/./' >"$work/summaries"
head -n $((n * n + 1)) "$work/summaries" >"$work/stopped"
names_of "$n" 1 >"$work/corner-names"
# Whether Orca has said one of the lines of file $2 since mark $1.
said_one_of() { spoken_since "$1" | grep -qxF -f "$2"; }
# The lines of standard input from the first that is a line of file $1 on;
# and the first timed line (from spoken_timed_since) whose words are one.
from_first_of() { awk 'NR == FNR { want[$0]; next } $0 in want { on = 1 } on' "$1" -; }
first_timed_of() { awk 'NR == FNR { want[$0]; next } { t = $0; sub(/^[^ ]* /, "", t) } !found && t in want { print; found = 1 }' "$1" -; }

# Its debug log (VERDANIA_ORCA_DEBUG=1) is kept with the speech; it slows Orca
# down, so the timing is checked only without it.
start_orca() {
    # An empty settings folder: Orca as it ships, whole rows of tables and all.
    mkdir -p "$work/orca"
    [[ $order == bus-first ]] || orca_start_bus
    orca_start "$work"
}
if [[ $order == orca-first ]]; then
    start_orca
    wait_until 20 said 0 "Screen reader on." || fail "Orca did not start"
    open_game 1 0 "$@"
    # No window manager gives the window the keyboard, so the test does.
    xdotool windowfocus --sync "$window"
else
    if [[ $order == bus-first ]]; then
        # The first request for its address starts it. On X11 its launcher
        # also puts the address on the root window, which it leaves out on
        # Wayland, where XWayland serves the game: taken off again here.
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
            fail "the session bus did not start the accessibility bus"
        xprop -root -remove AT_SPI_BUS
        [[ $(xprop -root AT_SPI_BUS) == *"not found"* ]] || fail "the bus's address is still on the root window"
    fi
    open_game 1 0 "$@"
    xdotool windowfocus --sync "$window"
    start_orca
fi

wait_until 20 said 0 "Verdania frame." || fail "Orca did not present the game window"
expect 0 "$(said_phrase summary 0 0)"
# The window's opening, briefly: the window, the garden's summary, the cell.
opening=$(heard_since 0 | sed -n '/^Verdania frame\.$/,$p')
report_heard "the window's opening" "$opening"
(($(wc -l <<<"$opening") <= 5)) || fail "the window's opening took $(wc -l <<<"$opening") utterances"

# Moving: each arrow speaks the cell it reaches first, within a second, around
# the wrapping edges, and at most one thing after it: no whole row.
while read -r arrow x y; do
    cell=$(said_phrase cell "$x" "$y" 0)
    mark=$(speech_mark)
    pressed=$(now)
    key "$arrow"
    expect "$mark" "$cell"
    heard=$(heard_since "$mark")
    report_heard "$arrow" "$heard"
    [[ $(head -n 1 <<<"$heard") == "$cell" ]] || fail "$arrow was heard as: $(paste -sd'|' <<<"$heard")"
    (($(wc -l <<<"$heard") <= 2)) || fail "$arrow took $(wc -l <<<"$heard") utterances"
    first=$(spoken_timed_since "$mark" | head -n 1 | cut -d' ' -f1)
    within "$(awk -v s="$first" -v p="$pressed" 'BEGIN { print s - p }')" 1.0 ||
        fail "$arrow was heard $(awk -v s="$first" -v p="$pressed" 'BEGIN { print s - p }') s after the key"
done <<EOF
Right 2 1
Down 2 2
Up 2 1
Up 2 $n
Left 1 $n
Left $n $n
Down $n 1
EOF

# Toggling: Space plants a flower and Orca says which, once; Enter pulls it.
mark=$(speech_mark)
key space
grep -vxF "$(said_phrase cell "$n" 1 0)" "$work/corner-names" >"$work/corner-flowers"
wait_until 5 said_one_of "$mark" "$work/corner-flowers" || {
    spoken_since "$mark" >&2
    fail "Orca did not say the new flower"
}
heard=$(heard_since "$mark")
report_heard "Space, planting" "$heard"
planted=$(grep -xF -f "$work/corner-names" <<<"$heard")
[[ $(wc -l <<<"$planted") -eq 1 && $planted != "$(said_phrase cell "$n" 1 0)" ]] || fail "Space was heard as: $planted"
mark=$(speech_mark)
key Return
expect "$mark" "$(said_phrase cell "$n" 1 0)"
heard=$(heard_since "$mark")
report_heard "Enter, removing" "$heard"
[[ $(grep -cxF -f "$work/corner-names" <<<"$heard") -eq 1 ]] || fail "Enter was heard more than once"

# The name Orca gives cell (x, y) of board $3 (from read_board).
cell_name() { phrase desktop cell "$1" "$2" "$(awk -v x="$1" -v y="$2" 'NR == y { print $x }' <<<"$3")"; }

# A command from the Game menu: its summary follows the Return that picks it
# within half a second, counts the flowers on the screen, and comes alone.
flowers_on_screen() {
    settle "$1"
    read_board "$flowers" "$1" | tr -cd "1-$flower_kinds" | wc -c
}
# The entry, the state then, and a screenshot to count the flowers on, or the
# count itself while playing, when the screen never settles.
game_command() {
    local mark pressed line count entry delays=()
    # A player waits to hear each menu entry before the next key. How long
    # Orca takes to say one is the run's reference: a busy machine slows it.
    say_after() {
        local mark pressed
        mark=$(speech_mark)
        pressed=$(now)
        key "$1"
        expect "$mark" "$2"
        delays+=("$(spoken_timed_since "$mark" | grep -m 1 -F " $2" | awk -v p="$pressed" '{ print $1 - p }')")
    }
    say_after Alt_L "${menu_titles[0]}."
    say_after Right "${menu_titles[1]}."
    for entry in "${game_menu[@]}"; do
        say_after Down "$entry."
        [[ $entry != "$1" ]] || break
    done
    local reference
    reference=$(printf '%s\n' "${delays[@]}" | sort -n | awk '{ d[NR] = $1 } END { print d[int((NR + 1) / 2)] }')
    mark=$(speech_mark)
    pressed=$(now)
    key Return
    wait_until 5 said_one_of "$mark" "$work/summaries" || {
        spoken_since "$mark" >&2
        fail "no summary after Game > $1"
    }
    line=$(spoken_timed_since "$mark" | first_timed_of "$work/summaries")
    # Within half a second where Orca says a menu entry in a sixth of one, as
    # on a quiet machine; else within three times the entry's time.
    local delay limit
    delay=$(awk -v s="${line%% *}" -v p="$pressed" 'BEGIN { print s - p }')
    limit=$(awk -v r="$reference" 'BEGIN { print (3 * r > 0.5 ? 3 * r : 0.5) }')
    echo "Game > $1: summary after ${delay} s, menu entries after ${reference} s" >&2
    [[ -n ${VERDANIA_ORCA_DEBUG:-} ]] || awk -v d="$delay" -v l="$limit" 'BEGIN { exit !(d < l) }' ||
        fail "the summary came $delay s after Return, over $limit s"
    if [[ $3 =~ ^[0-9]+$ ]]; then count=$3; else count=$(flowers_on_screen "$3"); fi
    summary=$(said_phrase summary "$count" "$([[ $2 == playing ]] && echo 1 || echo 0)")
    [[ ${line#* } == "$summary" ]] || fail "Orca said '${line#* }', the screen shows $count flowers, $2"
    # After the key's echo the summary comes first, and little follows it.
    local heard after
    heard=$(heard_since "$mark")
    report_heard "Game > $1" "$heard"
    after=$(from_first_of "$work/summaries" <<<"$heard")
    [[ $(grep -v '^return $' <<<"$heard" | head -n 1) == "$summary" ]] ||
        fail "the summary was not the first thing heard after Game > $1"
    (($(wc -l <<<"$after") <= 5)) || fail "Orca said $(($(wc -l <<<"$after") - 1)) things after the summary of Game > $1"
    echo "$summary"
}
randomized=$(game_command Randomize stopped randomized)
[[ $randomized != "$(said_phrase summary 0 0)" ]] || fail "Randomize planted nothing"
# Space on a cell Randomize has just filled or emptied: its new state, once.
mark=$(speech_mark)
key space
board_now=$(settle after-space && read_board "$flowers" after-space)
expect "$mark" "$(cell_name "$n" 1 "$board_now")."
heard=$(heard_since "$mark")
report_heard "Space after Randomize" "$heard"
[[ $(grep -cxF -f "$work/corner-names" <<<"$heard") -eq 1 ]] || fail "Space after Randomize was heard as: $(paste -sd'|' <<<"$heard")"
stepped=$(game_command Step stopped stepped)
# Start changes no flower: the count is Step's.
count=$(grep -nxF "$stepped" "$work/stopped" | cut -d: -f1)
[[ -n $count ]] || fail "Step was summed up as '$stepped'"
count=$((count - 1))
game_command Start playing "$count" >/dev/null
# While the clock runs Orca says nothing of its own: the player asks with the arrows.
mark=$(speech_mark)
sleep 2.5
[[ -z $(spoken_since "$mark") ]] || fail "Orca spoke during play: $(spoken_since "$mark")"
game_command Stop stopped stopped >/dev/null


# About, opened and closed five times: the dialog and the first line of its
# text each time; Tab reaches Close and Shift+Tab comes back; a middle click
# in the text pastes nothing and the game lives on. After each closing
# Orca is back on the garden's cell.
for opening in 1 2 3 4 5; do
    mark=$(speech_mark)
    key Alt_L
    expect "$mark" "${menu_titles[0]}."
    key Down
    wait_until 5 said_like "$mark" "^About" || fail "Orca did not say About..."
    mark=$(speech_mark)
    key Return
    # The dialog by its name and the text's whole first sentence, then the
    # text from its first line.
    expect_like "$mark" "^About dialog\b"
    wait_until 5 said_like "$mark" "$first_sentence" || {
        spoken_since "$mark" >&2
        fail "Orca did not read About's first sentence at opening $opening"
    }
    wait_until 5 said_like "$mark" "^$about_start" || {
        spoken_since "$mark" >&2
        fail "Orca did not read the About text at opening $opening"
    }
    ((opening > 1)) || report_heard "Return on About..." "$(heard_since "$mark")"
    if ((opening == 1)); then
        mark=$(speech_mark)
        key Tab
        expect "$mark" "Close push button."
        mark=$(speech_mark)
        xdotool keydown Shift_L
        key Tab
        xdotool keyup Shift_L
        wait_until 5 said_like "$mark" "^text\.$\|$about_start" || {
            spoken_since "$mark" >&2
            fail "Shift+Tab did not come back to the text"
        }
        about=$(wait_for_window About... 5) || fail "no About window"
        eval "$(xdotool getwindowgeometry --shell "$about" | sed 's/^/A/')"
        mark=$(speech_mark)
        xdotool mousemove $((AX + AWIDTH / 2)) $((AY + 30)) click 2
        sleep 1
        echo "Orca after a middle click in About: $(spoken_since "$mark" | paste -sd'|')" >&2
        kill -0 "$pid" || fail "the game died of a middle click in About"
    fi
    mark=$(speech_mark)
    # The last time as a quick typist does, the key let go before the
    # screen reader has answered for it, so that Qt's bridge may still hold
    # the release for a text that is gone when the answer comes.
    if ((opening < 5)); then key Escape; else xdotool key Escape; fi
    # Back in the game window, which a window manager would activate again.
    xdotool windowfocus --sync "$window"
    wait_until 5 said_one_of "$mark" "$work/corner-names" || {
        spoken_since "$mark" >&2
        fail "Orca did not say the current cell again after closing About $opening times"
    }
    ((opening != 1)) || report_heard "Escape in About" "$(heard_since "$mark")"
    ((opening < 5)) || echo "Orca at About's fifth closing: $(spoken_since "$mark" | paste -sd'|')" >&2
done

# Every cell still reads as a cell of the garden, with the flower the screen shows.
board_now=$(settle after-about && read_board "$flowers" after-about)
at=("$n" 1)
while read -r arrow dx dy; do
    at=($(((at[0] - 1 + dx + n) % n + 1)) $(((at[1] - 1 + dy + n) % n + 1)))
    mark=$(speech_mark)
    key "$arrow"
    expect "$mark" "$(cell_name "${at[0]}" "${at[1]}" "$board_now")."
done <<'EOF'
Right 1 0
Down 0 1
Right 1 0
Up 0 -1
Left -1 0
EOF
game_command Step stopped stepped >/dev/null

# Where am I (the keypad's Enter): the cell, with its place in its name.
board_now=$(settle after-step && read_board "$flowers" after-step)
mark=$(speech_mark)
key KP_Enter
expect "$mark" "$(cell_name 1 1 "$board_now")."
heard=$(heard_since "$mark")
report_heard "where-am-I" "$heard"
# Orca's flat review reads the row as the screen shows it, on request: the
# keypad's 8 reads the line the focus is on, and Up leaves it again.
mark=$(speech_mark)
key KP_8
heard=$(heard_since "$mark")
report_heard "flat review's current line" "$heard"
row=$(for x in $(seq "$n"); do cell_name "$x" 1 "$board_now"; done | paste -sd' ')
grep -qxF "$row" <<<"$heard" || fail "flat review did not read row 1 as the screen shows it"
mark=$(speech_mark)
key Up
expect "$mark" "$(cell_name 1 "$n" "$board_now")."
heard=$(heard_since "$mark")
report_heard "Up after flat review" "$heard"

# The screen's ellipses are never read out.
! grep -q "dot dot dot" "$orca_speech" || fail "Orca said: $(grep "dot dot dot" "$orca_speech" | cut -d' ' -f2- | sort -u | paste -sd'|')"

# Program > Salir from the keyboard ends the game with 0: an ASan build
# checks for leaks only then.
key Alt_L
key Down
key Down
key Return
( sleep 15; kill -9 "$pid" ) 2>/dev/null &
watchdog=$!
status=0
wait "$pid" || status=$?
pid=""
kill "$watchdog" 2>/dev/null || true
((status == 0)) || fail "the game exited with $status from Salir"

echo "PASS: Orca spoke every move, toggle, command and the About text briefly, in the order $order"
