#!/usr/bin/env bash
# The flake record: the whole Windows test set run RUNS times in a row (10
# by default), each time in a new prefix on a new display, on one release
# build. Every run goes on to the end whatever the one before it did; each
# prints one Markdown table row (run, start, wall clock, tests passed,
# failures, retries), ready for docs/reliability.md. The logs stay in
# build/windows-release/flake/. Exits non-zero if any run failed.
#
#   bash scripts/flake.sh [RUNS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}/windows-release
runs=${1:-10}
case $runs in
  '' | *[!0-9]*) echo "usage: $0 [RUNS]" >&2; exit 2 ;;
esac

bash "$root/scripts/install-deps.sh"
cmake -S "$root" --preset windows-release -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)"

logs=$build/flake
mkdir -p "$logs"
rows=()
failed=0
for run in $(seq 1 "$runs"); do
  log=$logs/run-$run.log
  retries=$logs/run-$run.retries
  start=$(date -u +%H:%M)
  began=$(date +%s)
  status=0
  # unset DISPLAY: each run starts a display of its own, as on a new machine.
  env -u DISPLAY E2E_RETRY_LOG="$retries" bash "$root/scripts/windows-tests.sh" >"$log" 2>&1 || status=$?
  seconds=$(( $(date +%s) - began ))
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
  passed=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\2 \1/p' <<<"$summary")
  if [ -n "$passed" ]; then
    read -r total failures <<<"$passed"
    tally="$((total - failures)) of $total"
  else
    tally="no summary" failures="?"
  fi
  failing=$(grep -E '^[[:space:]]+[0-9]+ - ' "$log" | sed -E 's/^[[:space:]]*[0-9]+ - //; s/ \(.*//' | paste -sd, - || true)
  retried=$(wc -l <"$retries" 2>/dev/null || echo 0)
  [ "$status" -eq 0 ] || failed=1
  rows+=("| $run | $start | $((seconds / 60)) min $((seconds % 60)) s | $tally | ${failures}${failing:+ ($failing)} | $retried |")
  echo "${rows[-1]}"
done

echo
echo "| run | start (UTC) | wall clock | tests passed | failures | retries |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
exit "$failed"
