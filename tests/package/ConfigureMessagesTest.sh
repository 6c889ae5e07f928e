#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What configure tells a new user: the windows preset without a Qt for
# Windows says how to get one, and a configure without tests or benchmarks
# (play.sh's) says nothing of XKB, which only they link.
# Usage: ConfigureMessagesTest.sh SOURCE CMAKE
set -euo pipefail
source=$1 cmake=$2
# shellcheck source=../harness/common.sh
source "$source/tests/harness/common.sh"

work=$(mktemp -d)
on_exit rm -rf "$work"
failures=()

# The command line as the message prints it.
# shellcheck disable=SC2016
wanted='VERDANIA_WINDOWS_QT=$(scripts/build-qt-windows.sh) cmake --preset windows'
if out=$(cd "$source" && env -u VERDANIA_WINDOWS_QT "$cmake" --preset windows -B "$work/windows" 2>&1); then
    failures+=("the windows preset configured without a Qt for Windows")
elif ! grep -qF "$wanted" <<<"$out"; then
    failures+=("the windows preset without a Qt for Windows said: $(grep -A3 'CMake Error' <<<"$out" | tr -s ' \n' ' ')")
fi

out=$("$cmake" -S "$source" -B "$work/play" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF 2>&1) ||
    { echo "$out" >&2; fail "play.sh's configure failed"; }
if grep -i 'xkb' <<<"$out" >/dev/null; then
    failures+=("play.sh's configure spoke of XKB: $(grep -i xkb <<<"$out")")
fi

[[ ${#failures[@]} -eq 0 ]] || fail "$(printf '\n  %s' "${failures[@]}")"
echo "PASS: the windows preset says how to get its Qt; play.sh's configure is quiet about XKB"
