#!/usr/bin/env bash
# reap.sh [--retry-driver-crash] COMMAND...: runs an end-to-end test
# program, then ends whatever Wine processes it left behind. A calculator
# started by a test program that crashed keeps the test's output pipe open,
# and CTest would wait for it until the test's timeout. The processes are
# found by a mark in their environment, which Wine hands on to every process
# a program starts. A process that ends by itself within a few seconds was
# not left running and is neither ended nor reported: a desktop process that
# a test program had to start (the session's desktop lasts, so it should
# not have to) ends a second after the program (scripts/lib/server.sh).
#
# One fault is not the test's: qemu's user-mode emulation of a 32-bit Wine
# program now and then dies inside the emulator, which says so with
# "qemu: uncaught target signal N (...)" on a line of its own and ends the
# process by that signal (docs/wine-here.md). With --retry-driver-crash, and
# only then, a run that the driver itself did not survive in that way (its
# own exit status is 128 + N, and that line is in the output) is run once
# more, and the retry is logged, on standard error and in the file
# $E2E_RETRY_LOG when it is set. CMake gives the flag only to drivers that
# run none of the program's code in their own process: a crash of the
# program under test, in its own process, is the driver's failed test and
# never a retry. Nothing else is retried.
set -u

retry_driver_crash=false
if [ "${1:-}" = --retry-driver-crash ]; then
  retry_driver_crash=true
  shift
fi

# The processes that carry the mark $1.
marked() {
  local pid
  for pid in $(pgrep -f '\.exe'); do
    grep -qxzF "E2E_RUN_MARK=$1" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
}

reap() {
  local pid left command ending=$((SECONDS + 5))
  # Up to 5 s by the clock for processes that are ending: on a loaded
  # machine one look at every process can itself take seconds.
  while left=$(marked "$1") && [ -n "$left" ] && [ "$SECONDS" -lt "$ending" ]; do
    sleep 0.2
  done
  for pid in $left; do
    command=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline") || continue
    echo "reap.sh: ending $command, left running by the test" >&2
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

# The emulator's line for the signal that ended the driver, if the driver's
# exit status says it died of a signal and qemu said it was that signal.
driver_emulator_crash() {
  local status=$1 output=$2
  [ "$status" -gt 128 ] || return 1
  grep -m1 -E "^qemu: uncaught target signal $((status - 128))( |$)" "$output"
}

output=$(mktemp)
trap 'rm -f "$output"' EXIT
run_once "$output" "$@"
status=$?
if [ "$status" -ne 0 ] && $retry_driver_crash && crash=$(driver_emulator_crash "$status" "$output"); then
  line="reap.sh: retry of '$*' (exit $status): the emulator crashed in the test driver: $crash"
  echo "$line" >&2
  [ -n "${E2E_RETRY_LOG:-}" ] && echo "$line" >>"$E2E_RETRY_LOG"
  run_once "$output" "$@"
  status=$?
fi
exit "$status"
