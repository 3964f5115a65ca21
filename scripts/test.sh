#!/usr/bin/env bash
# Builds everything and runs every test: the number core natively (also
# under the sanitizers), then the Windows build (the same core tests and the
# end-to-end tests of the real program) under Wine and Xvfb in a throw-away
# prefix.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)

bash "$root/scripts/install-deps.sh"

echo "== native build and tests"
cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build/native" -j"$jobs"
ctest --test-dir "$build/native" --output-on-failure

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
bash "$root/scripts/sanitize.sh"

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
# A failed end-to-end test runs once more: under qemu's user-mode emulation
# a multi-threaded Wine program now and then hangs or crashes inside the
# emulator (docs/wine-here.md); a real fault fails both times.
ctest --test-dir "$build/windows" --output-on-failure --repeat until-pass:2
