#!/usr/bin/env bash
# Builds the native tests of the number core with AddressSanitizer and
# UndefinedBehaviorSanitizer (g++) in build/sanitize and runs them with
# ctest. Any report stops the test that made it, so a finding fails the run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}/sanitize

# The same toolchain as the ordinary native build; gcc's sanitizer runtimes
# come with g++ itself.
bash "$root/scripts/install-deps.sh" base native

# The sanitize preset: -O1 keeps the build short and the reports readable;
# the frame pointer gives ASan whole stacks. Its test preset sets
# ASAN_OPTIONS and UBSAN_OPTIONS: leaks count as findings too, and a report
# aborts, so ctest sees a failure.
cmake -S "$root" --preset sanitize -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --preset sanitize --test-dir "$build" -j"$(nproc)"
