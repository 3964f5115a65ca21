#!/usr/bin/env bash
# Runs the Windows test set once, as scripts/test.sh does, on the release
# build already in build/windows-release (or $BUILD_DIR/windows-release): a
# new throw-away Wine prefix, a display, ctest, and a list of the retries.
# Exits with ctest's status.
#
# No test is run again as a whole: a failure fails the run. Only a crash of
# qemu's emulation itself ("qemu: uncaught target signal N") that killed a
# test driver running none of the program's code makes tests/e2e/reap.sh
# run that driver once more; each such retry is listed at the end, and in
# $E2E_RETRY_LOG.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}/windows-release

# shellcheck source=scripts/lib/session.sh
source "$root/scripts/lib/session.sh"
trap wine_session_end EXIT
wine_session_start

export E2E_RETRY_LOG="${E2E_RETRY_LOG:-$build/e2e-retries.log}"
: >"$E2E_RETRY_LOG"
status=0
ctest --preset windows-release --test-dir "$build" || status=$?
if [ -s "$E2E_RETRY_LOG" ]; then
  echo "== retries ($(wc -l <"$E2E_RETRY_LOG")), each for a crash of the emulator:"
  cat "$E2E_RETRY_LOG"
else
  echo "== retries: none"
fi
exit "$status"
