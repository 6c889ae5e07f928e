#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's set-up and the first browser tests on a fresh Debian 12, with
# Debian's own node and npm, which a machine with a newer node of its own
# never meets: debootstraps bookworm, runs scripts/install-deps.sh there for
# the web preset's packages, builds the web preset and runs browser tests in
# Chromium, Firefox ESR and WebKitGTK, with lighthouse and axe-core. The root
# reaches no npm registry: this machine's npm fills a cache from the lock
# file, and the root's npm installs from it offline, in a network that has
# only loopback.
# Usage: FreshBookwormTest.sh SOURCE NPM; run as root (debootstrap, chroot,
# mount), or it is skipped (77). Prints each step's time and the sizes.
set -euo pipefail
tree=$(cd "$1" && pwd)
npm=$2
# shellcheck source=../../scripts/common.sh
source "$tree/scripts/common.sh"
# shellcheck source=../../scripts/bookworm-root.sh
source "$tree/scripts/bookworm-root.sh"
[[ $(id -u) -eq 0 ]] || { echo "SKIP: a fresh bookworm root needs root (debootstrap, chroot, mount)"; exit 77; }

# One of each engine, and every tool the lock file pins.
tests='^(KeyboardPlayTest|AccessibilityTreeTest|AxeTest|LighthouseTest|KeyboardPlayTest\.firefox|AccessibilityTreeTest\.webkit)$'

start=$SECONDS
lap() { echo "--- $1 ($((SECONDS - start)) s)"; }
# What failed and let the test go on; give_up adds its own and ends the test.
problems=()
give_up() {
    problems+=("$@")
    fail "$(printf '\n  %s' "${problems[@]}")"
}
# step LOG COMMAND...: COMMAND in the root, its output in the root's LOG,
# whose end is shown when it fails.
step() {
    local log=$1
    shift
    in_bookworm "$@" >"$bookworm_dir/$log" 2>&1 ||
        { tail -n 40 "$bookworm_dir/$log" >&2; give_up "in the fresh root: $* (the end of its output above)"; }
}

bookworm_root
lap "bookworm from $bookworm_mirror: $(in_bookworm dpkg-query -W | wc -l) packages"

# The source as a new user unpacks it, without builds or git.
mkdir "$bookworm_dir/src"
tar -C "$tree" --exclude=./build --exclude=./.git --exclude=./.cache -c . | tar -C "$bookworm_dir/src" -x

# The registry's packages, fetched here into the root's npm cache.
tools=$(mktemp -d)
on_exit rm -rf "$tools"
cp "$tree/tests/web/package.json" "$tree/tests/web/package-lock.json" "$tools/"
npm_cache=/var/cache/verdania-npm
"$npm" ci --prefix "$tools" --cache "$bookworm_dir$npm_cache" --ignore-scripts --no-audit --no-fund >/dev/null ||
    fail "$npm could not fill the npm cache from tests/web/package-lock.json"
registry=$("$npm" config get registry)
lap "npm cache filled from the lock file: $(du -sh "$bookworm_dir$npm_cache" | cut -f1)"

# A new user with no sudo is told what to run as root.
in_bookworm useradd --create-home newcomer
# shellcheck disable=SC2016 # expanded in the root
if out=$(chroot --userspec=newcomer:newcomer "$bookworm_dir" env -i PATH=/usr/local/bin:/usr/bin:/bin \
    LANG=C.UTF-8 HOME=/home/newcomer bash -c 'cd /src && source scripts/packages.sh &&
    scripts/install-deps.sh "${web_packages[@]}"' 2>&1); then
    problems+=("install-deps.sh passed for a user with no sudo")
elif grep -q '^  /src/scripts/install-deps.sh .*chromium' <<<"$out"; then
    echo "install-deps.sh as a user with no sudo says:"
    sed -n '2,3p' <<<"$out"
else
    problems+=("install-deps.sh did not say what to run as root when there is no sudo: $(tail -n 1 <<<"$out")")
fi

# shellcheck disable=SC2016 # expanded in the root
step setup.log bash -c 'cd /src && source scripts/packages.sh && scripts/install-deps.sh "${web_packages[@]}"'
lap "set-up: $(grep -c '^Setting up' "$bookworm_dir/setup.log") packages set up"
node_version=$(in_bookworm node --version) || give_up "the set-up left no node"
npm_version=$(in_bookworm npm --version) || give_up "the set-up left no npm"
echo "node $node_version, npm $npm_version"

offline=(env npm_config_offline=true "npm_config_cache=$npm_cache" "npm_config_registry=$registry")
step configure.log bash -c 'cd /src && cmake --preset web'
step build.log bash -c "cd /src && cmake --build --preset web -j ${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
lap "web preset built"
if ! offline_in_bookworm "${offline[@]}" bash -c "cd /src && ctest --preset web -j 4 -R '$tests'"; then
    # npm 9 hides why it could not read a lock file ("can only install with
    # an existing package-lock.json"); its log has the reason.
    why=$(grep -h -o -E 'verbose loadVirtual .*' "$bookworm_dir$npm_cache"/_logs/*.log 2>/dev/null | head -n 1 || true)
    [[ -z $why ]] || why="; npm's log says: $why"
    give_up "the browser tests failed in the fresh root (node $node_version, npm $npm_version)$why"
fi
lap "browser tests passed"
[[ ${#problems[@]} -eq 0 ]] || give_up
in_bookworm apt-get autoclean -q >/dev/null
debs_mb=$(du -sm "$bookworm_dir/var/cache/apt/archives" | cut -f1)
echo "the root: $(($(du -smx "$bookworm_dir" | cut -f1) - debs_mb)) MB, the .debs it was made from: $debs_mb MB"
echo "PASS: set-up and browser tests on a fresh Debian 12 with node $node_version and npm $npm_version ($((SECONDS - start)) s)"
