#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test preset after a packaging script: its folder configured with
# -DBUILD_TESTING=OFF, as the packaging scripts do, then as scripts/test.sh
# configures it, still lists and runs its tests; and a folder that has no
# test fails its test run rather than pass it. Played on a one-test project
# under the project's own CMakePresets.json and toolchain files.
# Usage: PresetTestsTest.sh SOURCE CMAKE CTEST
set -euo pipefail
source=$1 cmake=$2 ctest=$3
# shellcheck source=../harness/common.sh
source "$source/tests/harness/common.sh"

work=$(mktemp -d)
on_exit rm -rf "$work"
cp "$source/CMakePresets.json" "$work/"
ln -s "$source/cmake" "$work/cmake"
cat >"$work/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(presets NONE)
include(CTest)
if(BUILD_TESTING AND NOT NO_TESTS)
  add_test(NAME one COMMAND ${CMAKE_COMMAND} -E true)
  set_tests_properties(one PROPERTIES LABELS unit)
endif()
EOF
cd "$work"

presets() { "$1" --list-presets | sed -n 's/^  "\([^"]*\)".*/\1/p'; }
mapfile -t configure_presets < <(presets "$cmake")
mapfile -t test_presets < <(presets "$ctest")
[[ ${#test_presets[@]} -gt 0 ]] || fail "ctest lists no test preset"
# configure OPTION...: every configure preset's folder, as configured with the OPTIONs.
configure() {
    local preset
    for preset in "${configure_presets[@]}"; do
        "$cmake" --preset "$preset" "$@" >"$work/configure.log" 2>&1 ||
            { cat "$work/configure.log" >&2; fail "$preset: cmake --preset $preset $* failed"; }
    done
}
failures=()
# A packaging script's configure, then test.sh's.
configure -DBUILD_TESTING=OFF
configure
for preset in "${test_presets[@]}"; do
    if ! out=$("$ctest" --preset "$preset" 2>&1) || ! grep -q 'tests passed, 0 tests failed out of 1$' <<<"$out"; then
        failures+=("$preset ran no test after a packaging configure: $(tail -n 1 <<<"$out")")
    fi
done
configure -DNO_TESTS=ON
for preset in "${test_presets[@]}"; do
    if out=$("$ctest" --preset "$preset" 2>&1); then
        failures+=("$preset passed with no test: $(tail -n 1 <<<"$out")")
    fi
done
[[ ${#failures[@]} -eq 0 ]] || fail "$(printf '\n  %s' "${failures[@]}")"
echo "PASS: ${test_presets[*]} run their tests after a packaging configure, and fail on none"
