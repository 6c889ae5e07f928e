#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that a shipped binary names no folder of the machine that built it:
# HOME (where the Windows Qt is cached and built) and the folders given.
# Usage: NoBuildPathsTest.sh BINARY [FOLDER...]
set -euo pipefail

binary=$1
shift
found=0
for folder in "$@" "$HOME"; do
    [[ -n $folder && $folder != / ]] || continue
    if hits=$(strings -a "$binary" | grep -F -- "$folder"); then
        echo "FAIL: $binary holds $folder:" >&2
        head -n 5 <<<"$hits" >&2
        found=1
    fi
done
[[ $found -eq 0 ]] || exit 1
echo "PASS: $(basename "$binary") names no folder of this machine"
