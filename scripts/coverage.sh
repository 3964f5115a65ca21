#!/usr/bin/env bash
# Measures which lines and branches the tests run, and writes the tables into
# docs/coverage.md (between each part's markers) and on the terminal:
#   core     the portable number core (app/core, numtext/core, uMain/core,
#            weblink/core, app/toolkit/description) by the native tests: the
#            coverage preset, unoptimised with gcc's counts, run with ctest;
#   windows  the whole Windows program by the Windows tests under Wine: the
#            release program's sources unoptimised with counts (preset
#            coverage-windows), every test but release_exe (which checks
#            that the shipped file is stripped and optimised), in a Wine
#            session as scripts/windows-tests.sh starts it. Long: minutes to
#            build, some twenty to run where qemu runs Wine's 32-bit side.
#
#   bash scripts/coverage.sh [core] [windows]      (both without an argument)
#
# Not counted (docs/coverage.md says why): the edges of a call that may
# throw, the branches of a catch clause's line and of a line of nothing but
# braces, a line marked "// unreachable: WHY" or "// no counts: WHY", and
# the branches of one marked "// unreachable branch: WHY"; the document
# lists each mark with its reason. A failing test fails the command, after
# the tables are written (they name it).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${BUILD_DIR:-$root/build}
doc=$root/docs/coverage.md
jobs=$(nproc)
parts=${*:-core windows}
wants() { [[ " $parts " == *" $1 "* ]]; }
for part in $parts; do
  [[ $part == core || $part == windows ]] || { echo "$0: no part '$part' (core, windows)" >&2; exit 2; }
done

groups="base native coverage"
if wants windows; then groups="$groups windows wine"; fi
# shellcheck disable=SC2086  # the groups are words
bash "$root/scripts/install-deps.sh" $groups

commit=$(git -C "$root" rev-parse --short HEAD)
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then commit="$commit with changes not committed"; fi
status=0

# report PART BUILD GCOV DURATION FAILED FOLDER...: gcovr over the objects of
# the programs that ran (an object no test ran, such as a tool's, keeps its
# throw edges unmarked) and of the libraries, then the table.
report() {
  local part=$1 build=$2 gcov=$3 duration=$4 failed=$5
  shift 5
  local filters=() folder searched
  for folder; do filters+=(--filter "$root/$folder/"); done
  mapfile -t searched < <({
    find "$build" -name '*.gcda' -printf '%h\n'
    find "$build/CMakeFiles" -maxdepth 1 -name '*.dir'
  } | sort -u)
  (cd "$root" && gcovr --root "$root" --object-directory "$build" --gcov-executable "$gcov" \
    --exclude-lines-by-pattern '.*//\s*(unreachable|no counts):.*' \
    --exclude-branches-by-pattern '.*(\bcatch \(|//\s*unreachable branch:).*' --exclude-unreachable-branches \
    "${filters[@]}" --json "$build/coverage.json" "${searched[@]}")
  python3 "$root/tools/coverage_report.py" --part "$part" --json "$build/coverage.json" \
    --root "$root" --doc "$doc" --commit "$commit" --command "bash scripts/coverage.sh $part" \
    --duration "$duration" --failed "$failed"
}

# minutes SECONDS: "N min N s".
minutes() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }

# failed_tests BUILD: the tests that ctest's last run in BUILD failed.
failed_tests() {
  local log=$1/Testing/Temporary/LastTestsFailed.log
  [ -s "$log" ] && cut -d: -f2 "$log" | paste -sd, - | sed 's/,/, /g' || true
}

if wants core; then
  echo "== core: the native tests with counts (build/coverage)"
  start=$SECONDS
  build=$build_root/coverage
  cmake -S "$root" --preset coverage -B "$build" >/dev/null
  cmake --build "$build" -j"$jobs"
  built=$SECONDS
  # Counts add up over runs: each measurement starts from none.
  find "$build" -name '*.gcda' -delete
  rm -f "$build/Testing/Temporary/LastTestsFailed.log"
  ctest --preset coverage --test-dir "$build" -j"$jobs" || status=1
  report core "$build" gcov "$(minutes $((built - start))) to build, $(minutes $((SECONDS - built))) to run the tests" \
    "$(failed_tests "$build")" \
    app/core numtext/core uMain/core weblink/core app/toolkit/description
fi

if wants windows; then
  echo "== windows: the Windows tests under Wine with counts (build/coverage-windows)"
  start=$SECONDS
  build=$build_root/coverage-windows
  cmake -S "$root" --preset coverage-windows -B "$build" >/dev/null
  cmake --build "$build" -j"$jobs"
  built=$SECONDS
  find "$build" -name '*.gcda' -delete
  rm -f "$build/Testing/Temporary/LastTestsFailed.log"
  (
    # shellcheck source=scripts/lib/session.sh
    source "$root/scripts/lib/session.sh"
    trap wine_session_end EXIT
    wine_session_start
    # Each object's counts file is named by its absolute Linux path, which a
    # Windows process opens on the current drive; Z: is Wine's drive of /.
    export GCOV_PREFIX=Z: GCOV_PREFIX_STRIP=0
    export E2E_RETRY_LOG=$build/e2e-retries.log
    : >"$E2E_RETRY_LOG"
    ctest --preset coverage-windows --test-dir "$build" -E '^release_exe$'
  ) || status=1
  if [ -s "$build/e2e-retries.log" ]; then
    echo "== retries, each for a crash of the emulator:" && cat "$build/e2e-retries.log"
  fi
  report windows "$build" i686-w64-mingw32-gcov \
    "$(minutes $((built - start))) to build, $(minutes $((SECONDS - built))) to run the tests" \
    "$(failed_tests "$build")" \
    app numtext uMain weblink
fi
exit "$status"
