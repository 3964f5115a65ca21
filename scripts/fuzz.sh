#!/usr/bin/env bash
# Builds the libFuzzer targets of the number core (fuzz/) with clang in
# build/fuzz, and runs each in turn (or the TARGETs named) on a copy of its
# seed corpus, for SECONDS (default 60) or, with -runs=N, for N executions;
# prints the executions done. An input that breaks a rule is saved in
# build/fuzz/findings/ and the script exits non-zero.
#
#   bash scripts/fuzz.sh                               # 60 s per target
#   bash scripts/fuzz.sh 600                           # 10 minutes per target
#   bash scripts/fuzz.sh -runs=100000000 picture_fuzz  # 10^8 executions of one
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}/fuzz
limit=${1:-60}
shift || true
if [[ $limit =~ ^-runs=[0-9]+$ ]]; then
  limit_options=("$limit") length="${limit#-runs=} executions"
elif [[ $limit =~ ^[0-9]+$ ]]; then
  limit_options=("-max_total_time=$limit") length="$limit s"
else
  echo "usage: $0 [SECONDS | -runs=N] [TARGET ...]" >&2
  exit 2
fi

# clang and its runtime libraries (libFuzzer, the sanitizers); the native
# group because the root project looks for GoogleTest when configured.
bash "$root/scripts/install-deps.sh" base native fuzz

cmake -S "$root" --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzzers -j"$(nproc)"

mkdir -p "$build/findings"
# target, its seed folder, its largest input: a text may pass 4932 digits,
# which overflows while the digits accumulate; a picture input is 10 or 11 bytes.
# The differential targets (fast code against the reference steps) share the
# seeds; their texts stay short, where the fast paths are.
targets=("parse_fuzz parse 8192" "picture_fuzz picture 11" "reader_diff_fuzz parse 256" "picture_diff_fuzz picture 11")
names=" ${targets[*]%% *} "
for name in "$@"; do
  [[ $names == *" $name "* ]] || { echo "$0: no fuzz target $name" >&2; exit 2; }
done
summary=()
failed=0
for entry in "${targets[@]}"; do
  read -r name seeds max_len <<<"$entry"
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  # The working corpus keeps what earlier runs found; the seeds are copied in.
  corpus=$build/corpus/$seeds
  mkdir -p "$corpus"
  cp "$root/fuzz/corpus/$seeds/"* "$corpus/"
  log=$build/$name.log
  echo "== $name, $length"
  status=0
  began=$(date +%s)
  "$build/fuzz/$name" "$corpus" "${limit_options[@]}" -max_len="$max_len" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name-" >"$log" 2>&1 || status=$?
  seconds=$(( $(date +%s) - began ))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  grep -E '^(broken rule|==[0-9]+==ERROR|SUMMARY)' "$log" || true
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "$name FAILED (exit $status); log: $log" >&2
  fi
  summary+=("$(printf '%-18s %6s s %14s executions%s' "$name" "$seconds" "${executions:-?}" \
    "$([ "$status" -eq 0 ] || echo ', FAILED')")")
done

echo
printf '%s\n' "${summary[@]}"
exit "$failed"
