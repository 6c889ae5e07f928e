#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on an X server of its own, which is stopped afterwards.
# Usage: with-xvfb.sh command...
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

start_xvfb
DISPLAY=$xvfb_display "$@"
