#!/usr/bin/env bash
# Builds everything and runs every test: the number core natively, then the
# Windows build (the same core tests and the end-to-end tests of the real
# program) under Wine and Xvfb in a throw-away prefix.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)

bash "$root/scripts/install-deps.sh"

echo "== native build and tests"
cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build/native" -j"$jobs"
ctest --test-dir "$build/native" --output-on-failure

echo "== Windows build"
cmake -S "$root" -B "$build/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
cmake --build "$build/windows" -j"$jobs"

echo "== Windows tests under Wine"
# shellcheck source=wine-prefix.sh
source "$root/scripts/wine-prefix.sh"
wine_i386_ready
wine_display_start
trap 'wine_prefix_destroy; wine_display_stop' EXIT
wine_prefix_create
ctest --test-dir "$build/windows" --output-on-failure
