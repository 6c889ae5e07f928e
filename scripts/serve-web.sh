#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Serves the browser game on this computer only, for local play:
#   scripts/serve-web.sh [verdania-<version>-web.zip] [port]
#   scripts/serve-web.sh <port>
# Without a zip it serves the one scripts/package-web.sh made. The server
# stops with this script however it ends, and takes its unpacked copy along.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

zip=${1:-}
port=${2:-8080}
# A number alone is the port, unless a file goes by that name.
if [[ $# -eq 1 && $zip =~ ^[0-9]+$ && ! -e $zip ]]; then
    port=$zip
    zip=
fi
if [[ -z $zip ]]; then
    zips=("$root"/build/web/verdania-*-web.zip)
    zip=${zips[-1]}
    [[ -f $zip ]] || { echo "serve-web: no zip; run scripts/package-web.sh first" >&2; exit 1; }
fi
[[ -f $zip ]] || { echo "serve-web: no zip at $zip" >&2; exit 1; }

site=$(mktemp -d)
server=
stop() {
    if [[ -n $server ]]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$site"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
unzip -q "$zip" -d "$site"
# Compressed as a static host should; see serve-web.py. It runs beside this
# script, which waits for it, so a signal to the script reaches the trap;
# should the script be killed outright, the server sees it gone, stops and
# removes the unpacked copy itself.
python3 "$root/scripts/serve-web.py" --intro "Verdania is served (Ctrl+C stops it) at:" \
    --parent $$ --remove-folder "$site" "$port" &
server=$!
wait "$server"
