#!/usr/bin/env bash
# Runs the benchmarks and prints one report:
#   core     the number core natively (Release): timed runs with Google
#            Benchmark, then instruction counts under callgrind, and the
#            parse-time plot;
#   windows  the Windows program as a whole: Accuracy.exe against the fair
#            floor of ../shared/perf-floor (a program of the same design that
#            runs none of our code), start-up time, peak memory and close
#            under Wine, in alternation in one prefix and one session; and the
#            size and imported DLLs of Accuracy.exe.
#
#   bash scripts/bench.sh [core] [windows]      (both without an argument)
#
# docs/performance.md records one run and explains the figures.
# BENCH_STARTUP_RUNS sets the runs of each program (default 12);
# BENCH_ARCHITECTURES the builds measured: i686 (the shipped one), x86_64
# (its native stand-in), or both (the default where qemu runs i686);
# PERF_FLOOR_DIR the floor's folder (default ../shared/perf-floor beside the
# repository), which is only read: the floor is built in the build folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}/bench
windows_build=$build-windows
results=$build/results
passes=2  # per callgrind case, over corpora of thousands: counts do not depend on it
startup_runs=${BENCH_STARTUP_RUNS:-12}
floor_source=${PERF_FLOOR_DIR:-$root/../shared/perf-floor}
parts=${*:-core windows}
wants() { [[ " $parts " == *" $1 "* ]]; }

# The native build (GoogleTest too: the root project looks for it when
# configured), the benchmarks' own packages, and for the Windows part the
# cross build and Wine.
bash "$root/scripts/install-deps.sh" base native bench windows wine

if wants core; then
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
fi

if ! wants windows; then
  python3 "$root/bench/report.py" "$results" "$results/parse_time.png"
  exit 0
fi
mkdir -p "$results"

# floor_build COMPILER_PREFIX DIR: the floor, built as its folder says, from
# a copy of that folder (which stays untouched) in DIR.
floor_build() {
  local tools=$1 dir=$2
  [ -f "$floor_source/floor_controls.cpp" ] || {
    echo "no floor at $floor_source (set PERF_FLOOR_DIR)" >&2
    return 1
  }
  rm -rf "$dir" && mkdir -p "$dir" && cp "$floor_source"/* "$dir/" && chmod -R u+w "$dir"
  (cd "$dir" &&
    "$tools-windres" floor.rc -O coff -o floor.res &&
    "$tools-g++" -O2 -std=c++20 -mwindows -static -s floor_controls.cpp floor.res \
      -o floor_controls.exe -lcomctl32 -lole32 -lshell32 -luxtheme -lgdi32)
}

echo "== the Windows program: build (the release program, as scripts/run.sh builds it), the floor, and size"
cmake -S "$root" --preset bench-windows -B "$windows_build" >/dev/null
cmake --build "$windows_build" --target benchmarks -j"$(nproc)"
floor_build i686-w64-mingw32 "$windows_build/floor"
accuracy=$windows_build/Accuracy.exe
i686-w64-mingw32-strip -o "$results/Accuracy.stripped.exe" "$accuracy"
{
  echo "built $(stat -c %s "$accuracy")"
  echo "stripped $(stat -c %s "$results/Accuracy.stripped.exe")"
  i686-w64-mingw32-objdump -p "$accuracy" | sed -n 's/^\s*DLL Name: /import /p'
} | tee "$results/windows_size.txt"

# shellcheck source=scripts/lib/session.sh
source "$root/scripts/lib/session.sh"
# Where this kernel runs no 32-bit code, Wine runs the shipped program under
# qemu, whose emulation is most of every figure. The same sources built for
# 64-bit Windows then stand in for a native run, beside the floor built the
# same way; the 32-bit pair is still measured.
architectures=${BENCH_ARCHITECTURES:-i686}
if [ -z "${BENCH_ARCHITECTURES:-}" ] && wine_i386_emulated; then architectures="i686 x86_64"; fi
if [[ " $architectures " == *" x86_64 "* ]]; then
  bash "$root/scripts/install-deps.sh" windows64
  cmake -S "$root" --preset bench-windows64 -B "$windows_build"64 >/dev/null
  cmake --build "$windows_build"64 --target benchmarks -j"$(nproc)"
  floor_build x86_64-w64-mingw32 "$windows_build"64/floor
fi

echo "== start-up, peak memory and close under Wine, $startup_runs runs of each, alternating"
# A throw-away prefix and a virtual display of our own, whatever display the
# caller has: other Wine jobs on this machine keep theirs, and every run sees
# the same screen with no window manager.
# The prefix is a 64-bit one, where Wine's desktop process (explorer.exe) is
# a native 64-bit program. In a 32-bit prefix it runs under qemu, where it
# crashes seconds after it starts; every program's first window then starts
# a new one, some 20 s that would fall inside the measured start-up.
trap wine_session_end EXIT
WINE_PREFIX_ARCH=win64 wine_session_start --private-display

# build_of ARCHITECTURE: the build folder of that architecture.
build_of() { if [ "$1" = x86_64 ]; then echo "${windows_build}64"; else echo "$windows_build"; fi; }
# probe_run ARCHITECTURE NAME EXE: one line, the probe's figures, then the
# wall time of the whole `wine startup_probe.exe PROGRAM` as Linux sees it.
# The 64-bit probe starts with Wine's 64-bit loader, never through qemu.
probe_run() {
  local architecture=$1 name=$2 exe=$3 build loader=wine figures
  build=$(build_of "$architecture")
  [ "$architecture" = x86_64 ] && loader=/usr/lib/wine/wine64
  figures=$(/usr/bin/time -f 'wall_s=%e' -o "$results/time.txt" \
    "$loader" "$build/bench/startup_probe.exe" "Z:${exe//\//\\}" | tr -d '\r')
  echo "$name $figures $(cat "$results/time.txt")"
}
: >"$results/startup.txt"
for architecture in $architectures; do
  build=$(build_of "$architecture")
  # The first start after the prefix's creation reads everything from disk:
  # one unrecorded run of each.
  probe_run "$architecture" floor "$build/floor/floor_controls.exe" >/dev/null
  probe_run "$architecture" accuracy "$build/Accuracy.exe" >/dev/null
  for _ in $(seq "$startup_runs"); do
    probe_run "$architecture" "floor-$architecture" "$build/floor/floor_controls.exe" | tee -a "$results/startup.txt"
    probe_run "$architecture" "accuracy-$architecture" "$build/Accuracy.exe" | tee -a "$results/startup.txt"
  done
done
rm -f "$results/time.txt"

echo
python3 "$root/bench/report.py" "$results" "$results/parse_time.png"
