#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs whichever of the given Debian packages are missing, as root or through sudo.
# Needs: Debian 12 (apt-get, dpkg-query), and root or sudo when something is
# missing (without either it prints the command to run as root and fails);
# elsewhere it lists the packages and fails. No X server.
set -euo pipefail

if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
    {
        echo "Automatic set-up is supported on Debian 12 only: this system has no apt-get or dpkg-query."
        echo "Install the equivalents of these Debian 12 packages yourself, then build with CMake:"
        printf '  %s\n' "$@"
    } >&2
    exit 1
fi

missing=()
for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        # A Debian installed with a root password has no sudo.
        {
            echo "Missing Debian packages: ${missing[*]}"
            echo "Installing them needs root, and there is no sudo here. Run this as root (su -), then try again:"
            echo "  $(cd "$(dirname "$0")" && pwd)/install-deps.sh ${missing[*]}"
        } >&2
        exit 1
    fi
    as_root=(sudo)
fi

# wine32 is a 32-bit package: dpkg must know the i386 architecture first.
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
