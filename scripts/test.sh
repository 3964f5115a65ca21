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
exec bash "$root/scripts/windows-tests.sh"
