# SPDX-License-Identifier: MIT
# The shell library of scripts/: sourced (bash), never run. The test harness
# builds on it (tests/harness/common.sh); it takes nothing from the tests.
#
#   fail MESSAGE                 print "FAIL: MESSAGE" on stderr and exit 1
#   on_exit COMMAND [ARGS...]    run COMMAND on exit, last registered first;
#                                a function name for what is only known later
#                                ($exit_status tells them how the script ends)
#   wait_until SECONDS COMMAND...   poll COMMAND four times a second until it succeeds
#   start_xvfb [FILE]            an X server of its own: xvfb_pid, xvfb_display;
#                                with FILE (the display number) the caller stops it
#   release_build BUILD [TARGET [OPTION...]]  a plain Release configure of BUILD
#                                with the CMake OPTIONs, then a build of TARGET (all)
#   load_facts BUILD             the facts that configure wrote there (facts.sh)
#   source_date_epoch            export SOURCE_DATE_EPOCH: as set, or the time of
#                                the commit checked out; fails outside a checkout

# shellcheck shell=bash
# Some functions hand their results to the caller in variables (xvfb_display...).
# shellcheck disable=SC2034

[[ -n ${verdania_scripts_loaded:-} ]] && return 0
verdania_scripts_loaded=1
verdania_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# --- Cleanups, all in one EXIT trap ---
verdania_cleanups=()
run_cleanups() {
    exit_status=$? # for cleanups that have something to add to a failure
    local i
    for ((i = ${#verdania_cleanups[@]} - 1; i >= 0; i--)); do
        eval "${verdania_cleanups[i]}" || true
    done
    verdania_cleanups=()
}
on_exit() {
    verdania_cleanups+=("$(printf '%q ' "$@")")
    trap run_cleanups EXIT
    # A signal ends the script through exit, so the cleanups run then too.
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

wait_until() {
    local tries=$(($1 * 4))
    shift
    while ! "$@" 2>/dev/null; do
        ((--tries > 0)) || return 1
        sleep 0.25
    done
}

# --- X ---
# Xvfb picks a free display itself (-displayfd), so servers started side by
# side never race for one as they can with xvfb-run -a. 96 dpi, 1280 x 800;
# -noreset, or the server resets when its last client leaves and refuses
# the next one meanwhile.
start_xvfb() {
    local file=${1:-}
    if [[ -z $file ]]; then
        file=$(mktemp)
        on_exit rm -f "$file"
        on_exit stop_xvfb
    fi
    Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp -noreset 3>"$file" >/dev/null 2>&1 &
    xvfb_pid=$!
    wait_until 5 test -s "$file" || { echo "Xvfb did not start" >&2; return 1; }
    xvfb_display=:$(head -n 1 "$file")
}
stop_xvfb() { kill "${xvfb_pid:-}" 2>/dev/null || true; }

# --- Builds ---
release_build() {
    local build=$1 target=${2:-}
    shift $(($# < 2 ? $# : 2))
    cmake -S "$verdania_root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" >/dev/null
    cmake --build "$build" ${target:+--target "$target"} --parallel "$(nproc)"
}
load_facts() {
    [[ -f $1/facts.sh ]] || fail "$1 has no facts.sh: configure it first"
    # shellcheck source=/dev/null
    source "$1/facts.sh"
}
source_date_epoch() {
    if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
        SOURCE_DATE_EPOCH=$(git -C "$verdania_root" log -1 --format=%ct 2>/dev/null) ||
            fail "the packages' files are dated by the commit's time, and $verdania_root is no git checkout:" \
                "run this in a clone of the repository, or set SOURCE_DATE_EPOCH to the date in seconds since 1970" \
                "(e.g. SOURCE_DATE_EPOCH=\$(date +%s) for now)"
    fi
    export SOURCE_DATE_EPOCH
}
