#!/usr/bin/env bash
# Runs every benchmark and prints one report:
#   1. the number core natively (Release): timed runs with Google Benchmark,
#      then instruction counts under callgrind, and the parse-time plot;
#   2. the Windows program as a whole: Accuracy.exe against an empty window
#      (the floor), start-up time and peak memory under Wine, taken in
#      alternation, and the size and imported DLLs of Accuracy.exe.
# docs/performance.md records one run and explains the figures.
# BENCH_STARTUP_RUNS sets the runs of each program (default 10).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}/bench
windows_build=$build-windows
results=$build/results
passes=2  # per callgrind case, over corpora of thousands: counts do not depend on it
startup_runs=${BENCH_STARTUP_RUNS:-10}

# The native build (GoogleTest too: the root project looks for it when
# configured), the benchmarks' own packages, and for the Windows part the
# cross build and Wine.
bash "$root/scripts/install-deps.sh" base native bench windows wine

cmake -S "$root" --preset bench -B "$build" >/dev/null
# Only the benchmark targets: scripts/test.sh builds and runs the tests.
cmake --build "$build" --target benchmarks -j"$(nproc)"
mkdir -p "$results"

# Nine repetitions of each benchmark in random order, so that ours and the
# peers share the machine's moods; the report takes the median CPU time. One
# iteration is a whole pass over a shuffled corpus of distinct inputs.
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

echo "== the Windows program: build (the release program, as scripts/run.sh builds it) and size"
cmake -S "$root" --preset bench-windows -B "$windows_build" >/dev/null
cmake --build "$windows_build" --target benchmarks -j"$(nproc)"
accuracy=$windows_build/Accuracy.exe
floor=$windows_build/bench/empty_window.exe
probe=$windows_build/bench/startup_probe.exe
i686-w64-mingw32-strip -o "$results/Accuracy.stripped.exe" "$accuracy"
{
  echo "built $(stat -c %s "$accuracy")"
  echo "stripped $(stat -c %s "$results/Accuracy.stripped.exe")"
  i686-w64-mingw32-objdump -p "$accuracy" | sed -n 's/^\s*DLL Name: /import /p'
} | tee "$results/windows_size.txt"

echo "== start-up and peak memory under Wine, $startup_runs runs of each, alternating"
# A throw-away prefix and a virtual display of our own, whatever display the
# caller has: other Wine jobs on this machine keep theirs, and every run sees
# the same screen with no window manager.
# The prefix is a 64-bit one, where Wine's desktop process (explorer.exe) is
# a native 64-bit program. In a 32-bit prefix it runs under qemu, where it
# crashes seconds after it starts; every program's first window then starts
# a new one, some 20 s that would fall inside the measured start-up.
# shellcheck source=scripts/lib/session.sh
source "$root/scripts/lib/session.sh"
trap wine_session_end EXIT
WINE_PREFIX_ARCH=win64 wine_session_start --private-display

# One line per run: the probe's figures, then the wall time of the whole
# `wine startup_probe.exe PROGRAM` as Linux sees it.
probe_run() {
  local name=$1 exe=$2 figures
  figures=$(/usr/bin/time -f 'wall_s=%e' -o "$results/time.txt" wine "$probe" "Z:${exe//\//\\}" | tr -d '\r')
  echo "$name $figures $(cat "$results/time.txt")"
}
# The first start after the prefix's creation reads everything from disk:
# one unrecorded run of each.
probe_run floor "$floor" >/dev/null
probe_run accuracy "$accuracy" >/dev/null
: >"$results/startup.txt"
for _ in $(seq "$startup_runs"); do
  probe_run floor "$floor" | tee -a "$results/startup.txt"
  probe_run accuracy "$accuracy" | tee -a "$results/startup.txt"
done
rm -f "$results/time.txt"

echo
python3 "$root/bench/report.py" "$results" "$results/parse_time.png"
