#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a fresh 32-bit wine prefix for the Windows tests, as a new Windows
# install would be, with two settings of the test machine's own:
#   - a screen of DPI dots per inch (96 unless given);
#   - the Windows UI fonts, which wine lacks, mapped to DejaVu Sans, so Qt's
#     menus get the system font's metrics instead of a wide serif fallback.
# Usage: make-wine-prefix.sh DIR [DPI]   (needs DISPLAY for wineboot)
set -euo pipefail

prefix=$1
dpi=${2:-96}
rm -rf "$prefix"
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
wineboot -i >/dev/null 2>&1

substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
for font in 'MS Shell Dlg' 'MS Shell Dlg 2' Tahoma 'Segoe UI' 'MS Sans Serif' Arial; do
    wine reg add "$substitutes" /v "$font" /d 'DejaVu Sans' /f >/dev/null
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
# Settings take effect once the prefix's server has written them and restarts.
wineserver -k || true
