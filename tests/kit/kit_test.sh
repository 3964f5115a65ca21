#!/usr/bin/env bash
# The test kit run as a user runs it: made from a windows-release build by
# tools/make_test_kit.py (as scripts/release.sh makes it), unpacked into a
# new folder of a fresh Wine prefix, run there by Wine's cmd, and its
# report.txt read (tests/kit/check_kit_run.py). Fails unless the report
# closes with "N passed, 0 failed" (N > 0) and gives every skipped test a
# reason, and unless the prefix's settings (HKCU\Control Panel, Wine's
# browser) and every file of its drive C: outside the kit's folder are as
# before the run.
#
#   kit_test.sh --build DIR --exe ACCURACY_EXE   make the kit from the build
#   kit_test.sh --zip ZIP                        run a kit already made
#   kit_test.sh --build DIR --exe EXE --make-only  only make it, twice
#   --monkey-steps N                             the walk's steps (the kit: 500)
#
# Under Wine the link's tests have a recording browser (E2E_RECORD_BROWSER,
# tests/e2e/record-browser.sh), so nothing of the kit's programs is left
# for a run of their own: this is the test command's one run of them.
#
# Starts an X server of its own, as a user's desktop has no other Wine's
# windows: the tests move the real pointer, and a window of another prefix
# on a shared display would take it. KIT_TEST_KEEP=DIR copies the unpacked
# kit, after its run, to DIR.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build="" exe="" zip="" make_only=false monkey_steps=""
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    --zip) zip=$2; shift 2 ;;
    --make-only) make_only=true; shift ;;
    --monkey-steps) monkey_steps=$2; shift 2 ;;
    *) echo "kit_test.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d /tmp/accuracy-kit.XXXXXX)
# shellcheck source=scripts/lib/session.sh
source "$root/scripts/lib/session.sh"
trap 'wine_session_end; rm -rf "$work"' EXIT

if [ -z "$zip" ]; then
  if [ -z "$build" ] || [ -z "$exe" ]; then
    echo "kit_test.sh: give --build and --exe, or --zip" >&2
    exit 2
  fi
  export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
  zip=$work/Accuracy-tests.zip
  python3 "$root/tools/make_test_kit.py" --build "$build" --exe "$exe" --output "$zip"
  # Made again later from copies of its files, with other times and in
  # another folder: neither may reach the zip.
  sleep 2
  mkdir -p "$work/copy/files"
  while read -r kind value; do
    case $kind in
      program | vectors) cp -r "$value" "$work/copy/files/" && echo "$kind $work/copy/files/$(basename "$value")" ;;
      *) echo "$kind $value" ;;
    esac
  done <"$build/test-kit-files.txt" >"$work/copy/test-kit-files.txt"
  cp "$exe" "$work/copy/release.exe"
  python3 "$root/tools/make_test_kit.py" --build "$work/copy" --exe "$work/copy/release.exe" \
    --output "$work/copy/Accuracy-tests.zip" >/dev/null
  if ! cmp "$zip" "$work/copy/Accuracy-tests.zip"; then
    echo "the kit made twice from the same files differs: it is not reproducible" >&2
    exit 1
  fi
  echo "== the kit made again from copies is the same bytes"
fi
if $make_only; then exit 0; fi

# A fresh throw-away prefix on a display of its own.
wine_session_start --private-display
kit="$WINEPREFIX/drive_c/Kit run"
mkdir -p "$kit"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$kit"

check=$root/tests/kit/check_kit_run.py
# HKCU's settings and drive C:, before.
registry() {
  local key=$1 out=$2
  # A key that does not exist leaves no file: the same empty one both times.
  _wine_tool reg export "$key" "Z:${out//\//\\}" /y >/dev/null 2>&1 || : >"$out"
}
snapshot() {
  registry 'HKCU\Control Panel' "$work/panel-$1.reg"
  registry 'HKCU\Software\Wine\WineBrowser' "$work/browser-$1.reg"
  python3 "$check" files "$WINEPREFIX" "$kit" >"$work/files-$1.txt"
}
snapshot before

echo "== run-tests.cmd in $kit"
start=$(date +%s)
status=0
export E2E_RECORD_BROWSER=$root/tests/e2e/record-browser.sh
if [ -n "$monkey_steps" ]; then export E2E_MONKEY_STEPS=$monkey_steps; fi
(cd "$kit" && LC_ALL=C.UTF-8 wine cmd /c run-tests.cmd </dev/null) || status=$?
echo "== run-tests.cmd ended with $status after $(($(date +%s) - start)) s"
if [ -n "${KIT_TEST_KEEP:-}" ]; then mkdir -p "$KIT_TEST_KEEP" && cp -r "$kit/." "$KIT_TEST_KEEP/"; fi

failed=0
if [ ! -f "$kit/report.txt" ]; then
  echo "no report.txt in the kit's folder" >&2
  exit 1
fi
echo "== report.txt"
sed 's/\r$//' "$kit/report.txt"
echo "=="
python3 "$check" report "$kit/report.txt" "$kit/run-tests.cmd" || failed=1

snapshot after
python3 "$check" same "$work/panel-before.reg" "$work/panel-after.reg" 'HKCU\Control Panel' || failed=1
python3 "$check" same "$work/browser-before.reg" "$work/browser-after.reg" 'HKCU\Software\Wine\WineBrowser' || failed=1
python3 "$check" same "$work/files-before.txt" "$work/files-after.txt" "drive C: outside the kit's folder" || failed=1
exit "$failed"
