#!/usr/bin/env bash
# reap.sh COMMAND...: runs an end-to-end test program, then ends whatever
# Wine processes it left behind. A calculator started by a test program that
# crashed keeps the test's output pipe open, and CTest would wait for it
# until the test's timeout; so would Wine's desktop process if a test
# program had to start it. The processes are found by a mark in their
# environment, which Wine hands on to every process a program starts.
#
# One fault is not the test's: qemu's user-mode emulation of a 32-bit Wine
# program now and then dies inside the emulator, which says so with
# "qemu: uncaught target signal N" (docs/wine-here.md). A run that failed
# with that line is run once more, and the retry is logged, on standard
# error and in the file $E2E_RETRY_LOG when it is set. Nothing else is
# retried.
set -u
emulator_crash='qemu: uncaught target signal'

reap() {
  local pid
  for pid in $(pgrep -f '\.exe'); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "E2E_RUN_MARK=$1" || continue
    echo "reap.sh: ending $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline"), left running by the test" >&2
    kill "$pid" 2>/dev/null
  done
}

# Runs the command once, its output (standard error too) kept in $1 and
# shown as it comes; its exit status. Into a file, not a pipe: a process
# left running would hold a pipe open.
run_once() {
  local output=$1 mark="e2e-$$-$RANDOM" pid status
  shift
  E2E_RUN_MARK=$mark "$@" >"$output" 2>&1 &
  pid=$!
  tail -n +1 -f -s 0.2 --pid="$pid" "$output"
  wait "$pid"
  status=$?
  reap "$mark"
  return "$status"
}

output=$(mktemp)
trap 'rm -f "$output"' EXIT
run_once "$output" "$@"
status=$?
if [ "$status" -ne 0 ] && grep -q "$emulator_crash" "$output"; then
  line="reap.sh: retry of '$*' (exit $status): the emulator crashed: $(grep -m1 "$emulator_crash" "$output")"
  echo "$line" >&2
  [ -n "${E2E_RETRY_LOG:-}" ] && echo "$line" >>"$E2E_RETRY_LOG"
  run_once "$output" "$@"
  status=$?
fi
exit "$status"
