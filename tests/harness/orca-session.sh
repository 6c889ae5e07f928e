# SPDX-License-Identifier: MIT
# The real screen reader in a session of its own, for the tests that listen
# to it; sourced (bash), never run. speech-dispatcher writes every utterance
# Orca speaks into a file, with the time it was spoken, instead of a sound card.
#
#   orca_prerequisites [TOOL...]  exits 77 (skip) when a tool is missing
#   orca_own_session [--unforced] SCRIPT ARG...  runs SCRIPT again in a home, runtime
#                               folder and D-Bus session bus of its own, on an X server
#                               of its own unless DISPLAY is set, and exits with its
#                               status; returns at once inside that session. Programs
#                               there are told to be accessible, but with --unforced,
#                               where only the program and Orca turn accessibility on
#   orca_require_alone          fails (or skips) while another Orca of this user runs
#   orca_start_speech DIR       speech-dispatcher writing to DIR/speech.txt (orca_speech)
#   orca_start_bus              the accessibility bus and registry
#   orca_settings DIR GENERAL   Orca's settings for orca_start DIR: GENERAL the members
#                               of its general settings, '"name": value, ...'
#   orca_start DIR              Orca itself; VERDANIA_ORCA_DEBUG=1 keeps its log in DIR
#   speech_mark                 the file's line count now, a MARK
#   spoken_since MARK           the utterances after line MARK of the file, without times
#   spoken_timed_since MARK     the same, each after the time it was spoken
#   said MARK TEXT / said_like MARK REGEX   whether Orca said so since MARK
#   key KEY                     a key held as a person holds it
#   now                         the time, as the file gives it
#
# Orca refuses to start while another Orca of the same user runs anywhere on
# the machine (its launcher asks pgrep -u): orca_require_alone (and so
# orca_start) says so and fails, or skips (77) with VERDANIA_ORCA_BUSY_SKIP=1,
# rather than leaving the test to wonder why nothing was spoken.

# shellcheck shell=bash
# orca_speech and orca_pid are for the caller.
# shellcheck disable=SC2034

[[ -n ${verdania_orca_session_loaded:-} ]] && return 0
verdania_orca_session_loaded=1
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

orca_launcher=/usr/libexec/at-spi-bus-launcher
orca_modules=/usr/lib/speech-dispatcher-modules

orca_prerequisites() {
    local tool
    for tool in orca speech-dispatcher dbus-run-session xdotool "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: needs $tool"; exit 77; }
    done
    [[ -x $orca_launcher && -x $orca_modules/sd_generic ]] ||
        { echo "SKIP: needs at-spi2-core and speech-dispatcher's generic module"; exit 77; }
}

# All of it, the bus and the accessibility registry included, runs ahead of
# whatever else the machine runs, as on a desktop where the player's programs
# are all that is busy: what Orca says is timed.
orca_own_session() {
    [[ -z ${VERDANIA_OWN_SESSION:-} ]] || return 0
    local home status=0 script accessibility=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 GNOME_ACCESSIBILITY=1 NO_AT_BRIDGE=0)
    if [[ $1 == --unforced ]]; then
        # Nothing turns accessibility on but what the program and Orca do
        # themselves, as on a player's desktop.
        accessibility=(-u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u QT_ACCESSIBILITY)
        shift
    fi
    script=$1
    shift
    home=$(mktemp -d)
    mkdir -m 700 "$home/run"
    local run=(nice -n -10 dbus-run-session -- "$script" "$@")
    [[ -n ${DISPLAY:-} ]] || run=("$(dirname "${BASH_SOURCE[0]}")/with-xvfb.sh" "${run[@]}")
    env "${accessibility[@]}" VERDANIA_OWN_SESSION=1 HOME="$home" XDG_RUNTIME_DIR="$home/run" \
        XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        GSETTINGS_BACKEND=memory "${run[@]}" || status=$?
    rm -rf "$home"
    exit "$status"
}

orca_stop_pid() { kill "$1" 2>/dev/null || true; }

orca_start_speech() {
    local dir=$1
    orca_speech=$dir/speech.txt
    : >"$orca_speech"
    # The generic module runs a command per utterance: this one appends it
    # to the file with the time it was spoken.
    cat >"$dir/say" <<EOF
#!/bin/sh
printf '%s %s\n' "\$(date +%s.%N)" "\$1" >>"$orca_speech"
EOF
    chmod +x "$dir/say"
    mkdir -p "$dir/speechd/modules"
    cat >"$dir/speechd/speechd.conf" <<EOF
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
AudioOutputMethod "alsa"
AudioALSADevice "null"
EOF
    cat >"$dir/speechd/modules/file.conf" <<EOF
GenericExecuteSynth "$dir/say \'\$DATA\'"
AddVoice "en" "MALE1" "en"
EOF
    speech-dispatcher -s -t 0 -C "$dir/speechd" -m "$orca_modules" -L "$dir" >/dev/null 2>&1 &
    on_exit orca_stop_pid $!
    wait_until 10 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
        fail "speech-dispatcher did not start"
}

orca_start_bus() {
    "$orca_launcher" --launch-immediately >/dev/null 2>&1 &
    on_exit orca_stop_pid $!
}

# Other Orcas of this user, as Orca's launcher finds them.
orca_others() { pgrep -u "$(id -u)" -x orca || true; }
orca_alone() { [[ -z $(orca_others) ]]; }

orca_require_alone() {
    local others why
    # An Orca just stopped (the last test's) takes a moment to go.
    wait_until 5 orca_alone || true
    others=$(orca_others)
    [[ -n $others ]] || return 0
    why="another Orca of this user runs (pid $(paste -sd' ' <<<"$others")); Orca starts only once per user"
    [[ -z ${VERDANIA_ORCA_BUSY_SKIP:-} ]] || { echo "SKIP: $why"; exit 77; }
    fail "$why"
}

orca_settings() {
    mkdir -p "$1/orca"
    cat >"$1/orca/user-settings.conf" <<EOF
{"general": {$2}, "pronunciations": {}, "keybindings": {},
 "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}}}
EOF
}

orca_kill() { kill -9 "$1" 2>/dev/null || true; }

orca_start() {
    local dir=$1
    orca_require_alone
    local debug=()
    [[ -z ${VERDANIA_ORCA_DEBUG:-} ]] || debug=(--debug-file "$dir/orca-debug.txt")
    orca -u "$dir/orca" "${debug[@]}" >/dev/null 2>&1 &
    orca_pid=$!
    # Orca ignores TERM while idle, until a key wakes it.
    on_exit orca_kill "$orca_pid"
}

speech_mark() { wc -l <"$orca_speech"; }
spoken_timed_since() { tail -n +$(($1 + 1)) "$orca_speech"; }
spoken_since() { spoken_timed_since "$1" | cut -d' ' -f2-; }
said() { spoken_since "$1" | grep -qxF -- "$2"; }
said_like() { spoken_since "$1" | grep -q -- "$2"; }

now() { date +%s.%N; }
# A key held as a person holds it: Qt waits 100 ms per key for the screen reader.
key() {
    xdotool keydown "$1"
    sleep 0.12
    xdotool keyup "$1"
    sleep 0.15
}
