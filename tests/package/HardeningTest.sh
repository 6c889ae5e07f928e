#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads the built program's ELF for the hardening Debian builds with: PIE, full
# RELRO, immediate binding and the stack protector; and the fortified calls in
# a probe built with the same flags, since the game itself calls none.
# Usage: HardeningTest.sh <verdania executable> <fortify probe executable>
set -euo pipefail

game=$1
probe=$2
missing=()

header=$(readelf --file-header --wide "$game")
dynamic=$(readelf --dynamic --wide "$game")
segments=$(readelf --program-headers --wide "$game")
symbols=$(readelf --dyn-syms --wide "$game")

grep -q 'Type: *DYN' <<<"$header" || missing+=("PIE (ELF type is not DYN)")
grep -Eq '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic" || missing+=("PIE (no DF_1_PIE)")
grep -Eq '\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" || missing+=("-z now (no DF_1_NOW)")
grep -Eq '\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b' <<<"$dynamic" || missing+=("-z now (no BIND_NOW)")
grep -q 'GNU_RELRO' <<<"$segments" || missing+=("RELRO (no GNU_RELRO segment)")
grep -q 'UND __stack_chk_fail' <<<"$symbols" || missing+=("-fstack-protector-strong (no __stack_chk_fail)")
readelf --dyn-syms --wide "$probe" | grep -Eq 'UND __[a-z_]+_chk@' ||
    missing+=("-D_FORTIFY_SOURCE (no *_chk call in $(basename "$probe"))")

if [[ ${#missing[@]} -gt 0 ]]; then
    printf 'FAIL: missing %s\n' "${missing[@]}" >&2
    exit 1
fi
echo "PASS: PIE, full RELRO, BIND_NOW, stack protector and fortified calls"
