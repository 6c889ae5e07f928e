#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what a Windows player downloads, as the player would use it: the zip
# holds just the tested executable and its texts; the installer, run silently
# in a fresh wine prefix, installs for the current user with a Start-menu
# shortcut and an Apps & Features entry, the installed game opens its window,
# and the silent uninstaller leaves no file, shortcut or registry key behind.
# Usage (on an X server, e.g. with-xvfb.sh): WindowsPackagesTest.sh ZIP SETUP TESTED_EXE
set -euo pipefail

zip=$1
setup=$2
tested=$3
# shellcheck source=../harness/common.sh
source "$(dirname "$0")/../harness/common.sh"
work=$(mktemp -d)
on_exit rm -rf "$work"

# --- The zip ---
listing=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
[[ $listing == "LICENSE README.txt THIRD-PARTY-NOTICES.txt verdania.exe " ]] ||
    fail "the zip holds: $listing"
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
cmp -s "$work/zip/verdania.exe" "$tested" || fail "the zip's verdania.exe is not the tested one"
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$work/zip/THIRD-PARTY-NOTICES.txt" ||
    fail "the notices lack the LGPL"
echo "zip: $listing"

# --- Install, silently, into a fresh prefix ---
fresh_wine_prefix
windows_path() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }
programs=$(windows_path LOCALAPPDATA)/Programs/Verdania
shortcut="$(windows_path APPDATA)/Microsoft/Windows/Start Menu/Programs/Verdania.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Verdania'
snapshot() { (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | grep -v '/Temp/' | sort); }
snapshot >"$work/before"

wine "$setup" /S || fail "the silent install exited with $?"
for file in verdania.exe LICENSE README.txt THIRD-PARTY-NOTICES.txt Uninstall.exe; do
    [[ -f $programs/$file ]] || fail "the installer did not install $file"
done
cmp -s "$programs/verdania.exe" "$tested" || fail "the installed verdania.exe is not the tested one"
[[ -f $shortcut ]] || fail "no Start-menu shortcut"
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r') || fail "no Apps & Features entry"
for value in 'DisplayName.*Verdania' 'DisplayVersion' 'UninstallString.*Uninstall.exe' 'DisplayIcon.*verdania.exe'; do
    grep -qE "$value" <<<"$entry" || fail "the Apps & Features entry lacks $value"
done
echo "installed into $programs, with its shortcut and uninstall entry"

# --- The installed game opens its window ---
wine "$programs/verdania.exe" &
game=$!
stop_game() { [[ -z $game ]] || kill "$game" 2>/dev/null || true; }
on_exit stop_game
wait_for_window Verdania 30 >/dev/null || fail "the installed game showed no window"
kill "$game"
wait "$game" 2>/dev/null || true
game=""
echo "the installed game opened its window"

# --- Uninstall, silently: nothing may stay ---
# The uninstaller copies itself away and returns at once; its exit code says
# nothing, so the result is watched for instead.
wine "$programs/Uninstall.exe" /S || true
uninstalled() { [[ ! -e $programs && ! -e $shortcut ]] && ! wine reg query "$key" >/dev/null 2>&1; }
wait_until 30 uninstalled || true
[[ ! -e $programs ]] || fail "the uninstaller left $programs: $(ls "$programs")"
[[ ! -e $shortcut ]] || fail "the uninstaller left the shortcut"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left the registry key"
snapshot >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "install and uninstall left these changes in the prefix"
echo "PASS: the zip and the installer behave"
