#!/usr/bin/env bash
# reap.sh COMMAND...: runs an end-to-end test program, then ends whatever
# Wine processes it left behind. A calculator started by a test program that
# crashed keeps the test's output pipe open, and CTest would wait for it
# until the test's timeout; so would Wine's desktop process if a test
# program had to start it. The processes are found by a mark in their
# environment, which Wine hands on to every process a program starts.
set -u
mark="e2e-$$-$RANDOM"
E2E_RUN_MARK=$mark "$@"
status=$?
for pid in $(pgrep -f '\.exe'); do
  tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "E2E_RUN_MARK=$mark" || continue
  echo "reap.sh: ending $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline"), left running by the test" >&2
  kill "$pid" 2>/dev/null
done
exit "$status"
