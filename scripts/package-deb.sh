#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Release Debian package build/release/verdania_<version>_<arch>.deb.
# The same commit gives the same bytes on any machine: SOURCE_DATE_EPOCH is
# honoured, or set to the commit's time, and nothing else of the build leaks in.
# Needs Debian 12; installs the packages it is missing (as root or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# shellcheck source=common.sh
source scripts/common.sh
scripts/install-deps.sh "${build_packages[@]}" dpkg-dev file git

# The files' dates: the commit's time unless SOURCE_DATE_EPOCH says otherwise.
source_date_epoch
release_build build/release deb
ls -l build/release/verdania_*.deb
