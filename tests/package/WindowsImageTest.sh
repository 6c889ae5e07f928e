#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the linked Windows executable as the loader will see it: it imports
# only DLLs that every Windows from 7 on ships, has ASLR and DEP switched on,
# and asks for a subsystem version that Windows 7 (6.1) accepts.
# Usage: WindowsImageTest.sh <objdump> <verdania.exe>
set -euo pipefail

objdump=$1
exe=$2
headers=$("$objdump" -p "$exe")
# shellcheck source=../harness/common.sh
source "$(dirname "$0")/../harness/common.sh"

# System DLLs of Windows 7 and later; anything else would have to travel
# beside the executable.
allowed=(
    ADVAPI32.dll dwmapi.dll GDI32.dll IMM32.dll KERNEL32.dll msvcrt.dll
    NETAPI32.dll ole32.dll OLEAUT32.dll SHELL32.dll USER32.dll USERENV.dll
    UxTheme.dll VERSION.dll WINMM.dll WS2_32.dll WTSAPI32.dll
)
mapfile -t imported < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
[[ ${#imported[@]} -gt 0 ]] || fail "no import table found in $exe"
for dll in "${imported[@]}"; do
    ok=0
    for known in "${allowed[@]}"; do
        [[ ${dll,,} == "${known,,}" ]] && ok=1
    done
    [[ $ok -eq 1 ]] || fail "$exe imports $dll, which Windows does not ship"
done

characteristics=$(sed -n 's/^DllCharacteristics[[:space:]]*//p' <<<"$headers" | head -n 1)
[[ -n $characteristics ]] || fail "no DllCharacteristics in the PE header"
(((0x$characteristics & 0x0040) != 0)) || fail "no ASLR: DYNAMIC_BASE is not set ($characteristics)"
(((0x$characteristics & 0x0100) != 0)) || fail "no DEP: NX_COMPAT is not set ($characteristics)"
# An image that can be moved must keep its relocations.
grep -q '^The Data Directory' <<<"$headers" || fail "no data directory"
relocations=$(awk '/Base Relocation Directory/ { print $3 }' <<<"$headers")
[[ -n $relocations && $((16#$relocations)) -ne 0 ]] || fail "no base relocations: ASLR cannot move the image"

major=$(awk '/^MajorSubsystemVersion/ { print $2 }' <<<"$headers")
minor=$(awk '/^MinorSubsystemVersion/ { print $2 }' <<<"$headers")
subsystem=$(awk '/^Subsystem/ { print $2 }' <<<"$headers")
((major < 6 || (major == 6 && minor <= 1))) || fail "subsystem version $major.$minor is newer than Windows 7"
[[ $subsystem == 00000002 ]] || fail "subsystem $subsystem is not the Windows GUI"

echo "PASS: imports ${imported[*]}; DllCharacteristics $characteristics; subsystem $major.$minor"
