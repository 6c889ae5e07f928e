#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows test program under wine in the session wine-session.sh opened.
# Qt Test writes nothing to a pipe when the program has no console, so its log
# goes to a file in the prefix and is printed afterwards. Wine drops QT_*
# variables from the environment it hands on, so cmd sets them again.
# Usage: wine-run.sh DIR [--qtest] program.exe [arguments...]
set -euo pipefail

session=$1
shift
# shellcheck disable=SC1091
source "$session/env" || { echo "no wine session in $session: run the WineSessionStart test" >&2; exit 1; }
qtest=0
if [[ $1 == --qtest ]]; then
    qtest=1
    shift
fi
program=$1
shift

# The arguments are test names and options: words without spaces.
command="$(winepath -w "$program") $*"
for name in $(compgen -e | grep '^QT_' || true); do
    command="set $name=${!name}&& $command"
done

if [[ $qtest -eq 0 ]]; then
    exec wine cmd /c "$command"
fi
log="$(basename "$program" .exe)-$$.txt"
status=0
wine cmd /c "$command -o C:\\$log,txt" || status=$?
if [[ -f $WINEPREFIX/drive_c/$log ]]; then
    cat "$WINEPREFIX/drive_c/$log"
    rm -f "$WINEPREFIX/drive_c/$log"
else
    echo "$program wrote no test log (exit code $status)" >&2
    [[ $status -ne 0 ]] || status=1
fi
exit "$status"
