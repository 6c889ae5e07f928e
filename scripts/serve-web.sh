#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Serves the browser game on this computer only, for local play:
#   scripts/serve-web.sh [verdania-<version>-web.zip] [port]
# Without a zip it serves the one scripts/package-web.sh made.
set -euo pipefail
cd "$(dirname "$0")/.."

zip=${1:-}
if [[ -z $zip ]]; then
    zips=(build/web/verdania-*-web.zip)
    zip=${zips[-1]}
    [[ -f $zip ]] || { echo "serve-web: no zip; run scripts/package-web.sh first" >&2; exit 1; }
fi
port=${2:-8080}

site=$(mktemp -d)
trap 'rm -rf "$site"' EXIT
unzip -q "$zip" -d "$site"
echo "Verdania is served (Ctrl+C stops it) at:"
# Compressed as a static host should; see serve-web.py.
python3 scripts/serve-web.py "$site" "$port"
