#!/usr/bin/env bash
# Builds the native tests of the number core with AddressSanitizer and
# UndefinedBehaviorSanitizer (g++) in build/sanitize and runs them with
# ctest. Any report stops the test that made it, so a finding fails the run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}/sanitize

# The same toolchain as the ordinary native build; gcc's sanitizer runtimes
# come with g++ itself.
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
install_packages cmake g++ make libgtest-dev

# -O1 keeps the build short and the reports readable; the frame pointer gives
# ASan whole stacks.
flags="-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$(nproc)"

# Leaks count as findings too; a report aborts, so ctest sees a failure.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
