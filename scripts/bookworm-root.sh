# SPDX-License-Identifier: MIT
# A fresh Debian 12, as a new user's machine starts: sourced (bash) by the
# scripts and tests that install into one, after common.sh. Needs root
# (debootstrap, chroot, mount) and the bookworm mirror this machine's apt uses.
#
#   bookworm_root               debootstrap a minimal bookworm into bookworm_dir,
#                               with /proc, /sys, /dev, /dev/pts and /dev/shm
#                               mounted; it goes, mounts first, when the script
#                               exits, however it exits
#   in_bookworm COMMAND...      COMMAND in it as root, in a clean environment
#                               (Debian's PATH, C.UTF-8, HOME=/root)
#   offline_in_bookworm COMMAND...  the same in a network of its own that has
#                               only loopback: nothing outside is reachable
#
# The downloaded .debs, debootstrap's and apt's, stay in
# ~/.cache/verdania/bookworm-debs for the next root (apt's autoclean drops
# those the mirror no longer has); the cache's lock keeps one root at a time.

# shellcheck shell=bash
# bookworm_dir and bookworm_mirror are for the caller.
# shellcheck disable=SC2034

bookworm_mirror() {
    local mirror
    mirror=$(awk 'BEGIN { RS = ""; FS = "\n" }
        { uri = ""; bookworm = 0
          for (i = 1; i <= NF; i++) {
              n = split($i, f, " ")
              if (f[1] == "URIs:") uri = f[2]
              if (f[1] == "Suites:") for (j = 2; j <= n; j++) if (f[j] == "bookworm") bookworm = 1
          }
          if (bookworm && uri != "") { print uri; exit } }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    if [[ -z $mirror && -f /etc/apt/sources.list ]]; then
        mirror=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list)
    fi
    [[ -n $mirror ]] || fail "no bookworm mirror in /etc/apt/sources.list.d or sources.list"
    echo "$mirror"
}

bookworm_cleanup() {
    local root=$bookworm_dir target
    [[ -n $root ]] || return 0
    # Deepest mounts first; nothing is deleted while anything is still mounted.
    findmnt -rn -o TARGET | grep "^$root/" | sort -r | while read -r target; do
        umount "$target" || umount -l "$target"
    done
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
        echo "left $root in place: it still has mounts" >&2
    else
        rm -rf --one-file-system "$root"
    fi
    rm -f "$root.log"
}

bookworm_root() {
    [[ $(id -u) -eq 0 ]] || fail "a fresh bookworm root needs root (debootstrap, chroot, mount)"
    bookworm_mirror=$(bookworm_mirror)
    local debs=${XDG_CACHE_HOME:-$HOME/.cache}/verdania/bookworm-debs
    mkdir -p "$debs/partial"
    exec {bookworm_lock}>"$debs.lock"
    flock "$bookworm_lock"

    bookworm_dir=$(mktemp -d /var/tmp/verdania-chroot.XXXXXX)
    # A system's root is world-readable; apt's sandbox user and a player need it so.
    chmod 755 "$bookworm_dir"
    on_exit bookworm_cleanup
    debootstrap --variant=minbase --cache-dir="$debs" bookworm "$bookworm_dir" "$bookworm_mirror" \
        >"$bookworm_dir.log" 2>&1 ||
        { tail -n 20 "$bookworm_dir.log" >&2; fail "debootstrap from $bookworm_mirror failed"; }
    mount -t proc proc "$bookworm_dir/proc"
    mount -t sysfs sysfs "$bookworm_dir/sys"
    bookworm_bind /dev "$bookworm_dir/dev"
    bookworm_bind /dev/pts "$bookworm_dir/dev/pts"
    # Browsers share memory through /dev/shm, a mount of its own on the host.
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$bookworm_dir/dev/shm"
    # apt's .debs go to the same cache as debootstrap's.
    bookworm_bind "$debs" "$bookworm_dir/var/cache/apt/archives"
}

# Private, so that a mount inside never shows on the host, where / may be shared.
bookworm_bind() {
    mount --bind "$1" "$2"
    mount --make-private "$2"
}

bookworm_env=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    LANG=C.UTF-8 HOME=/root DEBIAN_FRONTEND=noninteractive)
in_bookworm() {
    chroot "$bookworm_dir" env -i "${bookworm_env[@]}" "$@"
}
offline_in_bookworm() {
    # shellcheck disable=SC2016 # the command's own arguments
    unshare --net sh -c 'ip link set lo up && exec "$@"' offline \
        chroot "$bookworm_dir" env -i "${bookworm_env[@]}" "$@"
}
