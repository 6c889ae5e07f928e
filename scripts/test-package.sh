#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian package the way a player would, on a fresh Debian 12:
# builds the .deb in Release, makes a minimal bookworm chroot from the mirror
# this machine uses, installs the package there with apt, plays the installed
# program on an X server of its own with tests/system/RealWindowTest.sh, and
# checks that purging it leaves no file behind. The chroot is removed afterwards.
# Needs: Debian 12, run as root (debootstrap, chroot, mount); installs what
# scripts/packages.sh lists for it; no X server (the chroot starts its own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || { echo "test-package.sh needs root (debootstrap, chroot, mount)" >&2; exit 1; }
# shellcheck source=packages.sh
source scripts/packages.sh
scripts/install-deps.sh "${package_test_packages[@]}"
# shellcheck source=common.sh
source scripts/common.sh
# shellcheck source=bookworm-root.sh
source scripts/bookworm-root.sh

start=$SECONDS
lap() { echo "--- $1 ($((SECONDS - start)) s)"; }

# --- The package, from a plain Release configure ---
build=build/package
release_build "$build"
(cd "$build" && cpack -G DEB -B package >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=verdania_${version}_$(dpkg --print-architecture).deb
[[ -f $build/package/$deb ]] || fail "cpack made no $deb"
lap "built $deb"

# --- A fresh bookworm from the same mirror as this machine's apt ---
bookworm_root
root=$bookworm_dir
lap "bookworm chroot from $bookworm_mirror"

# A player's session: an ordinary user with Debian's PATH, in a clean environment.
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
as_player() {
    chroot --userspec=player:player "$root" env -i PATH="$player_path" LANG=C.UTF-8 \
        HOME=/tmp/player XDG_RUNTIME_DIR=/tmp/player/runtime "$@"
}

# The tools that stand in for the player's eyes and hands, before the snapshot.
in_bookworm apt-get update -q >/dev/null
in_bookworm apt-get install -y -q --no-install-recommends xvfb xdotool imagemagick >/dev/null
in_bookworm useradd --create-home player

# Every path but the kernel's, the scratch space, and apt's and dpkg's own books.
snapshot() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run \
        -o -path ./tmp -o -path ./var/cache/apt -o -path ./var/lib/apt -o -path ./var/log \
        -o -path ./var/cache/debconf -o -path './var/lib/dpkg/*-old' -o -path ./var/lib/dpkg/triggers \
        -o -path ./var/lib/dpkg/lock -o -path ./var/lib/dpkg/lock-frontend \
        -o -path ./var/lib/dpkg/statoverride \) -prune -o -print) | sort
}
snapshot >"$root/tmp/before"
# shellcheck disable=SC2016 # dpkg-query's ${Package}
in_bookworm dpkg-query -W -f '${Package}\n' | sort >"$root/tmp/packages-before"
lap "test tools installed"

# --- Install as a player would: apt resolves every dependency from the archive ---
cp "$build/package/$deb" "$root/tmp/"
in_bookworm apt-get install -y -q "/tmp/$deb" >"$root/tmp/install.log" ||
    { tail -n 20 "$root/tmp/install.log" >&2; fail "apt-get could not install $deb"; }
in_bookworm dpkg -L verdania >"$root/tmp/owned"
lap "installed $deb ($(grep -c '^Setting up' "$root/tmp/install.log") packages set up)"

# The desktop entry's Exec must run the installed program from the player's PATH.
entry=$(grep '^/usr/share/applications/.*\.desktop$' "$root/tmp/owned" | head -n 1)
[[ -n $entry ]] || fail "verdania installs no desktop entry"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root$entry" | head -n 1)
program=$(as_player sh -c "command -v '$exec_program'") || fail "Exec=$exec_program is not on the player's PATH"
in_bookworm dpkg -S "$program" >/dev/null || fail "Exec=$exec_program runs $program, which verdania does not own"
echo "Exec=$exec_program runs $program"

# Play it: the same test the build runs on its own program, with the harness
# it sources and starts its X server with.
mkdir "$root/tmp/tests" "$root/tmp/scripts"
cp -r tests/harness tests/system "$root/tmp/tests/"
cp scripts/common.sh "$root/tmp/scripts/"
cp -r src/desktop/resources/flowers "$root/tmp/flowers"
cp "$build/facts.sh" "$root/tmp/facts.sh"
mkdir -p "$root/tmp/player/runtime"
chmod 700 "$root/tmp/player/runtime"
in_bookworm chown -R player:player /tmp/player
shots=$build/package-test-shots
rm -rf "$shots"
as_player env VERDANIA_SHOTS=/tmp/player/shots /tmp/tests/harness/with-xvfb.sh \
    /tmp/tests/system/RealWindowTest.sh 1 /tmp/facts.sh /tmp/flowers /tmp/tests/system/board-after-moves.txt "$program" ||
    fail "the installed program did not play"
cp -r "$root/tmp/player/shots" "$shots"
lap "played the installed program (screenshots in $shots)"

# --- Purge: nothing of verdania may stay ---
in_bookworm apt-get purge -y -q verdania >/dev/null
left=()
while read -r path; do
    [[ -e $root$path && ! -d $root$path ]] && left+=("$path")
done <"$root/tmp/owned"
[[ ${#left[@]} -eq 0 ]] || fail "purge left: ${left[*]}"
snapshot >"$root/tmp/purged"

# Again with its dependencies in place: install and purge must now leave the
# tree exactly as it was, triggers and maintainer scripts included.
in_bookworm apt-get install -y -q "/tmp/$deb" >/dev/null
in_bookworm apt-get purge -y -q verdania >/dev/null
snapshot >"$root/tmp/repurged"
diff -u "$root/tmp/purged" "$root/tmp/repurged" >&2 || fail "installing and purging verdania again changed the files"
lap "purged: no file of verdania left"

# Then the packages it pulled in, back to the system before the install. Two of
# them leave on purge what their scripts made: systemd its machine id, /etc/mtab,
# state folders and tmpfiles' /root/.ssh; gtk-update-icon-cache the cache it
# wrote into hicolor, a theme the test tools had installed already.
in_bookworm apt-get autoremove --purge -y -q >/dev/null
# shellcheck disable=SC2016 # dpkg-query's ${Package}
in_bookworm dpkg-query -W -f '${Package}\n' | sort >"$root/tmp/packages-after"
mapfile -t kept < <(comm -13 "$root/tmp/packages-before" "$root/tmp/packages-after")
[[ ${#kept[@]} -eq 0 ]] || in_bookworm apt-get purge -y -q "${kept[@]}" >/dev/null
snapshot >"$root/tmp/after"
leftovers='^\./(etc/machine-id|etc/mtab|root/\.ssh|var/lib/systemd/(coredump|pstore)|var/(lib|cache)/private'
leftovers+='|usr/share/icons/hicolor/icon-theme\.cache)$'
changed=$(diff "$root/tmp/before" "$root/tmp/after" | sed -n 's/^[<>] //p' | grep -Ev "$leftovers" || true)
[[ -z $changed ]] || fail "the system differs from before the install in: $changed"
echo "purged ${#kept[@]} packages autoremove kept as recommended: ${kept[*]}"
lap "purged its dependencies: the system is as before the install"

echo "PASS: $deb installs, plays and purges cleanly on a fresh Debian 12 ($((SECONDS - start)) s)"
