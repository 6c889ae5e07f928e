#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The packaging scripts date their files by the commit's time: run from a
# copy of the source that is no git checkout, each says what it needs and
# stops before it builds anything.
# Usage: OutsideCheckoutTest.sh SOURCE
set -euo pipefail
source=$1
# shellcheck source=../harness/common.sh
source "$source/tests/harness/common.sh"

work=$(mktemp -d)
on_exit rm -rf "$work"
cp -r "$source/scripts" "$work/"
failures=()
for script in package-deb.sh package-windows.sh; do
    if out=$(env -u SOURCE_DATE_EPOCH "$work/scripts/$script" 2>&1); then
        failures+=("$script succeeded outside a checkout")
    elif ! grep -q 'no git checkout' <<<"$out" || ! grep -q 'set SOURCE_DATE_EPOCH' <<<"$out"; then
        failures+=("$script said: $(tail -n 2 <<<"$out")")
    fi
    [[ ! -e $work/build ]] || failures+=("$script built before it knew the date")
done
[[ ${#failures[@]} -eq 0 ]] || fail "$(printf '\n  %s' "${failures[@]}")"
echo "PASS: outside a checkout: $(tail -n 1 <<<"$out")"
