#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Opens Program > About... in the Windows build under wine and reads the
# extended style of each of the game's windows as Windows keeps it: none may
# carry WS_EX_CONTEXTHELP, which puts a "?" that does nothing in the title
# bar (wine does not draw it, Windows does).
# Usage (on an X server, e.g. with-xvfb.sh): WineWindowStylesTest.sh FACTS PROBE verdania.exe
#   PROBE  WindowStylesProbe.exe, which lists a program's windows and their styles
set -euo pipefail

# shellcheck source=/dev/null
source "$1"
probe=$2
exe=$3
# shellcheck source=../harness/window-driver.sh
source "$(dirname "$0")/../harness/window-driver.sh"

context_help=$((0x400))
fresh_wine_prefix 96
open_game 1 0 wine "$exe"
pick_program_item About...
wait_for_window About... 10 >/dev/null || fail "no window titled exactly About..."

styles=$(wine "$probe" Verdania | tr -d '\r') || fail "the probe found no window titled Verdania"
printf '%s\n' "$styles"
for title in Verdania About...; do
    cut -f2- <<<"$styles" | grep -qxF "$title" || fail "the probe did not list $title"
done
while IFS=$'\t' read -r style title; do
    if ((16#$style & context_help)); then
        fail "$title has WS_EX_CONTEXTHELP (extended style 0x$style)"
    fi
done <<<"$styles"
escape_about
echo "PASS: no window of the game has a context-help button"
