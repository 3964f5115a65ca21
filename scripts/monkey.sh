#!/usr/bin/env bash
# A long monkey test of the real window: a seeded random walk of key presses
# and clicks (tests/e2e/monkey_test.cpp) under Wine, in a throw-away prefix
# on a virtual display. The test run (scripts/test.sh) takes a short walk;
# this one defaults to 20000 steps.
#
#   bash scripts/monkey.sh [STEPS [SEED]]    SEED defaults to a new one, printed
#
# A failure names the step and the seed; the same seed walks the same way.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# The release program, as the test run drives it.
build=${BUILD_DIR:-$root/build}/windows-release
steps=${1:-20000}
seed=${2:-$(( $(date +%s) % 1000000007 ))}

bash "$root/scripts/install-deps.sh"
cmake -S "$root" --preset windows-release -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target accuracy_monkey

# shellcheck source=scripts/lib/session.sh
source "$root/scripts/lib/session.sh"
trap wine_session_end EXIT
wine_session_start --private-display  # where no one else types

echo "== monkey: $steps steps, seed $seed"
tests=$build/tests
# The calculator's results carry the locale's decimal separator; the walk
# computes them in the same locale.
LC_ALL=C.UTF-8 bash "$root/tests/e2e/reap.sh" wine "$tests/accuracy_monkey.exe" \
  --accuracy-exe="$build/Accuracy.exe" --monkey-steps="$steps" --monkey-seed="$seed"
