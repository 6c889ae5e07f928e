#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on an X server of its own. Xvfb picks a free display itself
# (-displayfd), so tests started side by side never race for one, as they can
# with xvfb-run -a.
# Usage: with-xvfb.sh command...   (96 dpi, 1280 x 800)
set -euo pipefail

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
    [[ -s $display_file ]] && break
    sleep 0.05
done
[[ -s $display_file ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$display_file") "$@"
