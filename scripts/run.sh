#!/usr/bin/env bash
# Builds the calculator as it ships (the windows-release preset: optimised
# and stripped) and starts it under Wine, on the current X display (or,
# without one, on a virtual Xvfb display, which is only useful for
# screenshots). The Wine prefix lives in the build folder and is reused.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh"

cmake -S "$root" --preset windows-release -B "$build/windows-release"
cmake --build "$build/windows-release" -j"$(nproc)" --target Accuracy

# shellcheck source=scripts/lib/wine-prefix.sh
source "$root/scripts/lib/wine-prefix.sh"
wine_i386_ready
wine_display_start
prefix="$build/run-prefix"
if [ -f "$prefix/system.reg" ]; then
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
else
  echo "Setting up a Wine prefix in $prefix (once; slow where Wine runs under emulation)"
  wine_prefix_create "$prefix"
fi

echo "Starting $build/windows-release/Accuracy.exe on display $DISPLAY"
status=0
wine "$build/windows-release/Accuracy.exe" || status=$?
wineserver -k 2>/dev/null || true
wine_display_stop
exit "$status"
