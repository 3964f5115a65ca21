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

# shellcheck source=scripts/lib/session.sh
source "$root/scripts/lib/session.sh"
prefix="$build/run-prefix"
[ -f "$prefix/system.reg" ] ||
  echo "Setting up a Wine prefix in $prefix (once; slow where Wine runs under emulation)"
trap wine_session_end EXIT
wine_session_start --prefix="$prefix"

echo "Starting $build/windows-release/Accuracy.exe on display $DISPLAY"
wine "$build/windows-release/Accuracy.exe"
