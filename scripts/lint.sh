#!/usr/bin/env bash
# Static checks: clang-tidy (checks in .clang-tidy) and cppcheck over
#   - the portable floors (the folders that tools/check_floors.py keeps free
#     of Windows), their tests and the fuzz targets, with the compile
#     commands of the native build;
#   - the rest of the cross build, the Windows code (the toolkit, the program,
#     tests/e2e/), with the compile commands of the mingw cross build and
#     clang aimed at the same target.
# Exits non-zero on any finding. tools/ holds Python only, and bench/ is
# measuring code outside this run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}/lint
jobs=$(nproc)

bash "$root/scripts/install-deps.sh" base native windows lint

# Only the compile commands are needed, not a build; and the headers the
# build writes (the window's names, from uMain/TFORM1.txt), which the
# sources include.
cmake -S "$root" --preset lint -B "$build" >/dev/null
windows_build=$build-windows
cmake -S "$root" --preset lint-windows -B "$windows_build" >/dev/null
cmake --build "$build" --target form1_names_header >/dev/null
cmake --build "$windows_build" --target form1_names_header >/dev/null

# The split comes from the floors: the native build compiles only the
# portable floors and their tests, so whatever it compiles is linted
# natively, and the rest of the cross build is the Windows code.
# compiled_files COMMANDS [SKIP...]: the files of a build's compile commands
# under the root, less GoogleTest's and those skipped.
compiled_files() {
  python3 - "$root" "$@" <<'EOF'
import json, os, sys
root, commands, skip = sys.argv[1], sys.argv[2], set(sys.argv[3:])
for entry in sorted({e['file'] for e in json.load(open(commands))}):
    path = os.path.relpath(entry, root)
    if not path.startswith('..') and 'googletest' not in path and path not in skip:
        print(path)
EOF
}
mapfile -t sources < <(compiled_files "$build/compile_commands.json")
mapfile -t windows_sources < <(compiled_files "$windows_build/compile_commands.json" "${sources[@]}")
cd "$root"
# Every fuzz target: none is in either build's compile commands.
fuzz_sources=(fuzz/*.cpp)
echo "== lint: ${#sources[@]} files of the native build, ${#fuzz_sources[@]} fuzz targets," \
  "${#windows_sources[@]} Windows-only files"

# clang reads the cross build's commands as a mingw compiler would: the same
# target, and the C++ headers of the mingw g++ that builds the program.
mingw_cxx_folders=(/usr/lib/gcc/i686-w64-mingw32/*-posix/include/c++)
mingw_cxx=${mingw_cxx_folders[0]}
windows_tidy_args=(
  -p "$windows_build"
  --extra-arg=--target=i686-w64-mingw32
  "--extra-arg=-isystem$mingw_cxx" "--extra-arg=-isystem$mingw_cxx/i686-w64-mingw32"
  "--extra-arg=-isystem$mingw_cxx/backward"
  # Window messages carry handles and pointers in integer parameters by
  # design (LPARAM, LRESULT); every Win32 file would be flagged.
  --checks=-performance-no-int-to-ptr
)

# The headers checked along with the sources: those of the floors' folders
# (tools/floors.txt), of the tests and of the fuzz targets; not GoogleTest's,
# mingw's or the system's.
read -ra header_folders <<<"$(sed -n 's/^floor [a-z]*://p' "$root/tools/floors.txt" | tr '\n' ' ')"
header_folders+=(tests tests/e2e fuzz)
header_filter="--header-filter=/($(IFS='|'; echo "${header_folders[*]}"))/[^/]*\.h$"

# Every run: the headers above, and quiet about the GCC-only warning options
# of the compile commands (-Wno-restrict of the tests), which clang does not
# know and would report as an error in every file that has them.
tidy_args=(--quiet "$header_filter" --extra-arg=-Wno-unknown-warning-option)

failed=0

echo "== clang-tidy"
tidy_log=$build/clang-tidy.log
: >"$tidy_log"
# tidy_each ARGUMENT...: clang-tidy with the arguments on each file named on
# standard input, one process per file, $jobs at a time; the count of
# suppressed warnings in system headers goes to stderr and is dropped. (The
# quoted script is sh -c's: its $1... are its arguments.)
tidy_each() {
  # shellcheck disable=SC2016
  xargs -P "$jobs" -I{} sh -c 'f=$1; shift; clang-tidy "$@" "$f" 2>/dev/null || echo "clang-tidy failed on $f"' \
    _ {} "$@" >>"$tidy_log"
}
printf '%s\n' "${sources[@]}" | tidy_each -p "$build" "${tidy_args[@]}"
# The fuzz targets are built by clang only (scripts/fuzz.sh); the flags they need are these.
for f in "${fuzz_sources[@]}"; do
  clang-tidy "${tidy_args[@]}" "$f" -- -std=c++20 -I"$root" 2>/dev/null >>"$tidy_log" ||
    echo "clang-tidy failed on $f" >>"$tidy_log"
done
printf '%s\n' "${windows_sources[@]}" | tidy_each "${tidy_args[@]}" "${windows_tidy_args[@]}"
if grep -qE 'warning:|error:|clang-tidy failed' "$tidy_log"; then
  cat "$tidy_log"
  failed=1
else
  echo "clean"
fi

echo "== cppcheck"
# Each suppression names its file and why the finding is not one:
#  constVariable, tests/fp_environment_test.cpp: the array is the output operand
#    of fnstenv in asm, which cppcheck does not read.
#  knownConditionTrueFalse, tests/power_tables_test.cpp: ++significand wraps to 0
#    when all 64 bits are set; cppcheck does not follow the unsigned wrap.
#  unusedPrivateFunction, app/toolkit/description/form_description.cpp: the
#    statements' handlers are called through the member pointers of a table.
#  useStlAlgorithm, tests/form1_names_test.cpp, tests/reference_agreement_test.cpp:
#    loops of checks that name the entry or value that fails.
# (--enable takes a list with commas.)
# shellcheck disable=SC2054
cppcheck_options=(
  --enable=warning,style,performance,portability --std=c++20 --library=googletest
  --inline-suppr --error-exitcode=1 --quiet -j"$jobs"
  --template='{file}:{line}: {severity}: {message} [{id}]'
  --suppress=missingIncludeSystem
  --suppress="constVariable:*tests/fp_environment_test.cpp"
  --suppress="knownConditionTrueFalse:*tests/power_tables_test.cpp"
  --suppress="unusedPrivateFunction:*app/toolkit/description/form_description.cpp"
  --suppress="useStlAlgorithm:*tests/form1_names_test.cpp"
  --suppress="useStlAlgorithm:*tests/reference_agreement_test.cpp"
)
cppcheck_files=()
for f in "${sources[@]}"; do cppcheck_files+=(--file-filter="$root/$f"); done
status=0
cppcheck "${cppcheck_options[@]}" --project="$build/compile_commands.json" "${cppcheck_files[@]}" || status=1
cppcheck "${cppcheck_options[@]}" -I"$root" "${fuzz_sources[@]}" || status=1
# The Windows-only files, with Windows' declarations of the API.
cppcheck "${cppcheck_options[@]}" --library=windows --platform=win32W -D_WIN32 -DUNICODE -D_UNICODE \
  -I"$root" -I"$windows_build/generated" -I"$root/tests/e2e" "${windows_sources[@]}" || status=1
if [ "$status" -ne 0 ]; then failed=1; else echo "clean"; fi

exit "$failed"
