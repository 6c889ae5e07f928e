#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X11 window icon, as a window manager reads it: once the game is up, its
# window's _NET_WM_ICON holds every icon size, each exactly its picture file,
# and the About box gets the same sizes.
# Usage (on an X server, e.g. with-xvfb.sh): WindowIconTest.sh FACTS ICONS_DIR command...
#   FACTS      the facts.sh of the build: design size, icon sizes, menus
#   ICONS_DIR  the folder of verdania-<size>.png
set -euo pipefail

# shellcheck source=/dev/null
source "$1"
icons=$2
shift 2
# shellcheck source=../harness/window-driver.sh
source "$(dirname "$0")/../harness/window-driver.sh"

# The icon as a list of "WxH checksum" lines, from the property of window $1.
property_icon() {
    xprop -len 100000000 -id "$1" -notype 32c _NET_WM_ICON | python3 -c '
import sys, zlib
text = sys.stdin.read()
if "=" not in text:
    sys.exit(0)
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
at = 0
while at + 2 <= len(values):
    w, h = values[at], values[at + 1]
    pixels = values[at + 2:at + 2 + w * h]
    at += 2 + w * h
    data = b"".join(p.to_bytes(4, "little") for p in pixels)
    print(f"{w}x{h} {len(pixels)} {zlib.crc32(data):08x}")
'
}

# The same lines drawn from the picture files: ARGB as 32-bit words.
file_icon() {
    local size
    # shellcheck disable=SC2154 # from facts.sh
    for size in "${icon_sizes[@]}"; do
        convert "$icons/verdania-$size.png" -depth 8 bgra:- | python3 -c '
import sys, zlib
data = sys.stdin.buffer.read()
size = int(sys.argv[1])
print(f"{size}x{size} {len(data) // 4} {zlib.crc32(data):08x}")
' "$size"
    done
}

has_icon() { [[ -n $(property_icon "$1") ]]; }

open_game 1 0 "$@"
expected=$(file_icon)
wait_until 10 has_icon "$window" || fail "the window has no _NET_WM_ICON"
got=$(property_icon "$window")
[[ $got == "$expected" ]] || fail "the window's icon is not the picture files:
$got
expected:
$expected"

pick_program_item About...
about=$(wait_for_window About... 10) || fail "no window titled exactly About..."
wait_until 10 has_icon "$about" || fail "the About box has no _NET_WM_ICON"
got=$(property_icon "$about")
[[ $got == "$expected" ]] || fail "the About box's icon is not the picture files:
$got"
escape_about
echo "PASS: the window and the About box carry every icon size, as drawn"
