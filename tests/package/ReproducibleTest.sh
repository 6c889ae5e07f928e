#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every download twice from two clones of the same commit and checks
# they are the same bytes: the .deb, verdania.exe, the Windows zip, the
# installer and the browser zip.
# The two builds differ in everything that must not matter: the clone's
# folder and depth, the umask of the clone and of the build, TZ, the locale,
# HOME, the number of jobs and the time of day (the second runs later).
# On a difference it prints the head of diffoscope's report.
# Usage: ReproducibleTest.sh SOURCE_ROOT WINDOWS_QT_PREFIX
# Needs git, the Linux and Windows toolchains, nsis, zip and advzip, and emscripten,
# cwebp and python3 for the browser zip; diffoscope helps.
set -euo pipefail

# shellcheck source=../harness/common.sh
source "$(dirname "$0")/../harness/common.sh"

root=$1
windows_qt=$2
work=$(mktemp -d)
on_exit rm -rf "$work"

commit=$(git -C "$root" rev-parse HEAD)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}

# build NAME UMASK TZ LOCALE JOBS CLONE_OPTIONS...: a clone of the commit and
# its five downloads, copied into $work/NAME-out.
build() {
    local name=$1 mask=$2 zone=$3 locale=$4 jobs=$5
    shift 5
    local clone=$work/$name/some/where/verdania
    (
        umask "$mask"
        export TZ=$zone LC_ALL=$locale LANG=$locale HOME=$work/$name-home
        mkdir -p "$HOME" "$work/$name-out"
        git clone -q "$@" "file://$root" "$clone"
        git -C "$clone" checkout -q "$commit"
        cmake -S "$clone" -B "$clone/build/linux" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_TESTING=OFF -DVERDANIA_BENCH=OFF >/dev/null
        cmake --build "$clone/build/linux" --target deb -j "$jobs" >/dev/null
        cmake -S "$clone" -B "$clone/build/windows" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$clone/cmake/toolchains/mingw-i686.cmake" \
            -DCMAKE_PREFIX_PATH="$windows_qt" -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$clone/build/windows" --target windows-packages -j "$jobs" >/dev/null
        (cd "$clone" && cmake --preset web -DBUILD_TESTING=OFF >/dev/null)
        cmake --build "$clone/build/web" --target web-package -j "$jobs" >/dev/null
        cp "$clone"/build/linux/verdania_*.deb "$clone/build/windows/src/verdania.exe" \
            "$clone"/build/windows/verdania-*-win32.zip "$clone"/build/windows/verdania-*-win32-setup.exe \
            "$clone"/build/web/verdania-*-web.zip "$work/$name-out/"
    ) || fail "the $name build failed"
}

build first 022 UTC C "$(nproc)"
build second 077 Pacific/Kiritimati C.UTF-8 2 --depth 1 --no-local

status=0
for file in "$work"/first-out/*; do
    other=$work/second-out/$(basename "$file")
    if cmp -s "$file" "$other"; then
        echo "same: $(basename "$file") $(sha256sum <"$file" | cut -c1-16)"
        continue
    fi
    status=1
    echo "DIFFERS: $(basename "$file")" >&2
    if command -v diffoscope >/dev/null; then
        diffoscope --text - "$file" "$other" 2>&1 | head -n 60 >&2 || true
    fi
done
[[ $status -eq 0 ]] || fail "two builds of $commit differ"
echo "PASS: every download of $commit rebuilt bit for bit"
