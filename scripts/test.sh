#!/usr/bin/env bash
# Builds everything and runs every test: the number core natively (also
# under the sanitizers), then the Windows build as it ships (the same core
# tests, the check of Accuracy.exe and the end-to-end tests of the release
# program) under Wine and Xvfb in a throw-away prefix.
#
# The builds are the presets of CMakePresets.json, in build/<preset> (or
# $BUILD_DIR/<preset>); warnings are errors there.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)

bash "$root/scripts/install-deps.sh"

echo "== native build and tests"
cmake -S "$root" --preset native -B "$build/native"
cmake --build "$build/native" -j"$jobs"
ctest --preset native --test-dir "$build/native"

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
bash "$root/scripts/sanitize.sh"

echo "== Windows build: the release program (optimised, stripped) and its tests"
cmake -S "$root" --preset windows-release -B "$build/windows-release"
cmake --build "$build/windows-release" -j"$jobs"

echo "== Windows tests under Wine"
# shellcheck source=wine-prefix.sh
source "$root/scripts/wine-prefix.sh"
wine_i386_ready
wine_display_start
trap 'wine_prefix_destroy; wine_display_stop' EXIT
wine_prefix_create
# A failed end-to-end test runs once more: under qemu's user-mode emulation
# a multi-threaded Wine program now and then hangs or crashes inside the
# emulator (docs/wine-here.md); a real fault fails both times.
ctest --preset windows-release --test-dir "$build/windows-release" --repeat until-pass:2
