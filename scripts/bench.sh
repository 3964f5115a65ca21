#!/usr/bin/env bash
# Builds the benchmarks of the number core natively (Release) and runs them
# all: timed runs with Google Benchmark, then instruction counts under
# callgrind; prints one table and draws the parse-time plot.
# docs/performance.md records one run and explains the figures.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
results=$build/results
passes=200  # per callgrind case: instruction counts do not depend on it

# What the benchmarks need: the compiler, GoogleTest (the root project looks
# for it when configured), Google Benchmark, callgrind, and ImageMagick for
# the plot. The calculator's own scripts need neither Google Benchmark nor
# callgrind.
needed=(cmake g++ make python3 libgtest-dev libbenchmark-dev valgrind imagemagick)
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || { echo "missing packages (${missing[*]}); run this script as root" >&2; exit 1; }
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON >/dev/null
# Only the benchmark targets: scripts/test.sh builds and runs the tests.
cmake --build "$build" --target benchmarks -j"$(nproc)"
mkdir -p "$results"

# Nine repetitions of each benchmark in random order, so that ours and the
# peer share the machine's moods; the report takes the median CPU time.
for bench in parse_bench format_bench calculation_bench; do
  echo "== $bench"
  "$build/bench/$bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$bench.json" --benchmark_out_format=json
done

echo "== instruction counts (callgrind, $passes passes per case)"
: >"$results/instructions.txt"
for case in $("$build/bench/instruction_counts" --list); do
  out=$(valgrind --tool=callgrind --callgrind-out-file="$results/callgrind.out" \
    --collect-atstart=no '--toggle-collect=*MeasuredLoop*' \
    "$build/bench/instruction_counts" "$case" "$passes" 2>/dev/null)
  inputs=${out##* }
  total=$(sed -n 's/^summary: //p' "$results/callgrind.out")
  echo "$case $passes $inputs $total" | tee -a "$results/instructions.txt"
done
rm -f "$results/callgrind.out"

echo
python3 "$root/bench/report.py" "$results" "$results/parse_time.png"
