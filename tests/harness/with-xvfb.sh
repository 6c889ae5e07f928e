#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on an X server of its own.
# Usage: with-xvfb.sh command...
set -euo pipefail
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"

display_file=$(mktemp)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -f "$display_file"' EXIT
start_xvfb "$display_file"
DISPLAY=$xvfb_display "$@"
