#!/usr/bin/env bash
# The start-up check against a unit that is not a real x87: valgrind's model
# computes in doubles and raises no exception flags, so the check must say
# that the significand has fewer than 64 bits and that a division by zero
# goes unreported and that it has no denormals (a double's range ends long
# before them), and end with code 1. Exit 77 (a skip) without valgrind.
#
#   bash tests/unit_check_valgrind.sh PROBE
set -uo pipefail
probe=$1
if ! command -v valgrind >/dev/null; then
  echo "skipped: valgrind is not installed (scripts/install-deps.sh native installs it)"
  exit 77
fi
output=$(valgrind --quiet --error-exitcode=99 "$probe" 2>&1)
code=$?
printf '%s\n' "$output"
[ "$code" -eq 1 ] || { echo "FAIL: exit code $code under valgrind, expected 1 (the unit's lacks)"; exit 1; }
for lack in Significand64 Denormals ZeroDivideFault; do
  grep -qx "the x87 unit lacks: $lack" <<<"$output" || { echo "FAIL: the check did not name $lack"; exit 1; }
done
echo "PASS: the check refuses valgrind's unit"
