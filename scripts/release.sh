#!/usr/bin/env bash
# Makes the program people download: dist/Accuracy.exe (the windows-release
# preset: optimised, stripped, static, only system DLLs) and
# dist/Accuracy.exe.sha256; and beside it the test kit that anyone with a
# Windows can run, dist/Accuracy-tests.zip and its .sha256
# (tools/make_test_kit.py): that program and the tested build's test
# programs, entries dated SOURCE_DATE_EPOCH.
#
# It builds the commit HEAD, not uncommitted edits, twice: each time from its
# own copy of the commit in its own temporary folder. The two files must be
# the same bytes, or the release fails: no link time, no folder and no host
# name may reach the program. SOURCE_DATE_EPOCH is the commit's time. The
# release must also be the same bytes as the program that scripts/test.sh
# drove (build/windows-release), or it fails and says what differs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dist=$root/dist
jobs=$(nproc)

bash "$root/scripts/install-deps.sh" base windows release

cd "$root"
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "note: uncommitted edits are not in the release; it is built from $commit" >&2
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
# The same locale and time zone in every build.
export LC_ALL=C TZ=UTC

work=$(mktemp -d /tmp/accuracy-release.XXXXXX)
trap 'rm -rf "$work"' EXIT

# version_of BUILD: the version that a build's version resource carries.
version_of() {
  sed -n 's/^#define ACCURACY_VERSION_TEXT "\(.*\)"$/\1/p' "$1/generated/app/version.h"
}

# build NAME: builds the commit in $work/NAME and checks the program; prints
# its path.
build() {
  local dir=$work/$1
  mkdir -p "$dir/source"
  git archive "$commit" | tar -x -C "$dir/source" || return 1
  # Only the program: the tests are built and run by scripts/test.sh.
  if ! { cmake -S "$dir/source" --preset windows-release -B "$dir/build" -DACCURACY_E2E_TESTS=OFF &&
    cmake --build "$dir/build" --target Accuracy -j"$jobs"; } >"$dir/log" 2>&1; then
    cat "$dir/log" >&2
    echo "release build $1 failed" >&2
    return 1
  fi
  # The checks of the CTest test release_exe, on this build's folders.
  python3 "$root/tools/check_release_exe.py" "$dir/build/Accuracy.exe" --stripped \
    --forbid "$dir/source" --forbid "$dir/build" --forbid "$root" \
    --version "$(version_of "$dir/build")" >&2 || return 1
  echo "$dir/build/Accuracy.exe"
}

echo "== release of $commit (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
first=$(build first)
# The second build later and elsewhere: a time or a folder in the bytes would show.
sleep 2
second=$(build second-build)
if ! cmp "$first" "$second"; then
  echo "the two builds differ: the release is not reproducible" >&2
  exit 1
fi

echo "== the two builds are the same bytes"

# What ships must be what the tests drove: scripts/test.sh tests the program
# of the windows-release build. Without such a build there is nothing to
# compare; with one that differs, the release fails and says why.
tested=${BUILD_DIR:-$root/build}/windows-release
if [ ! -f "$tested/Accuracy.exe" ]; then
  echo "note: no tested build at $tested/Accuracy.exe (scripts/test.sh makes one): this release is untested" >&2
elif cmp -s "$first" "$tested/Accuracy.exe"; then
  echo "== the tested program $tested/Accuracy.exe is the same bytes"
else
  {
    echo "the tested program $tested/Accuracy.exe differs from the release:"
    echo "  release $(sha256sum <"$first" | cut -d' ' -f1)  $(stat -c %s "$first") bytes"
    echo "  tested  $(sha256sum <"$tested/Accuracy.exe" | cut -d' ' -f1)  $(stat -c %s "$tested/Accuracy.exe") bytes"
    # The causes that can be read from here.
    if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
      echo "  - the working tree has uncommitted edits, which the tested build may hold and the release does not"
    fi
    if [ "$(stat -c %Y "$tested/Accuracy.exe")" -lt "$SOURCE_DATE_EPOCH" ]; then
      echo "  - the tested program was built before this commit was made: it may be an earlier commit's"
    fi
    for setting in CMAKE_BUILD_TYPE ACCURACY_MAKER_ADDRESS CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS; do
      here=$(sed -n "s/^$setting:[A-Z]*=//p" "$tested/CMakeCache.txt" 2>/dev/null)
      there=$(sed -n "s/^$setting:[A-Z]*=//p" "$(dirname "$first")/CMakeCache.txt")
      [ "$here" = "$there" ] || echo "  - the tested build has $setting=\"$here\", the release \"$there\""
    done
    echo "  Run scripts/test.sh on this commit (clean tree, default settings), then this script again."
  } >&2
  exit 1
fi

mkdir -p "$dist"
cp "$first" "$dist/Accuracy.exe"
(cd "$dist" && sha256sum Accuracy.exe >Accuracy.exe.sha256)
echo "dist/Accuracy.exe: $(stat -c %s "$dist/Accuracy.exe") bytes, version $(version_of "$(dirname "$first")")"
cat "$dist/Accuracy.exe.sha256"

# The test kit: the test programs come from the tested build (the CTest test
# test_kit ran a kit made the same way from it), the program is the release.
rm -f "$dist/Accuracy-tests.zip" "$dist/Accuracy-tests.zip.sha256"
if [ ! -f "$tested/Accuracy.exe" ]; then
  echo "note: no tested build, so no test kit" >&2
else
  python3 "$root/tools/make_test_kit.py" --build "$tested" --exe "$dist/Accuracy.exe" \
    --output "$dist/Accuracy-tests.zip" --epoch "$SOURCE_DATE_EPOCH"
  cat "$dist/Accuracy-tests.zip.sha256"
fi
