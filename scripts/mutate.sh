#!/usr/bin/env bash
# A mutation check of the portable floors: plants each fault of
# scripts/mutants.txt (or FILE) in turn in a copy of the tracked sources,
# builds there every native test program (the number core's, and those of the
# description reader and its scaling, the scheme's colours, the press, the
# boxes' texts and the web address) and runs every native test, and prints
# for each fault "killed" or "survived".
#
#   bash scripts/mutate.sh [-l FILE] [PATTERN]
#
# PATTERN runs only the faults whose name contains it (every entry is still
# checked for staleness); a section of the list runs as a list of its own:
#   sed -n '/^# === Above the number core/,$p' scripts/mutants.txt >build/above.txt
#   bash scripts/mutate.sh -l build/above.txt The working tree is never touched: the copy and its
# one build folder live in a temporary folder (or in $MUTATE_DIR, kept for the
# next run, which then rebuilds only what changed). Fails when a fault that
# is not marked equivalent survives, when a fault marked equivalent is killed,
# or when an entry no longer applies (its text is not found exactly once).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
list=$root/scripts/mutants.txt
if [[ ${1:-} == -l ]]; then
    list=$(realpath "$2")
    shift 2
fi
pattern=${1:-}
jobs=${JOBS:-2}

bash "$root/scripts/install-deps.sh" base native

# The list as records, and the planting of one of them: kept in Python so
# that texts are compared exactly, spaces and all.
entries() {
    python3 - "$list" "$@" <<'PY'
import sys

def parse(path):
    entries, current = [], None
    for number, line in enumerate(open(path, encoding="utf-8").read().split("\n"), 1):
        if line.startswith("#"):
            continue
        if line.strip() == "":
            current = None
            continue
        key, sep, value = line.partition(":")
        if not sep or key not in ("mutant", "file", "find", "replace", "equivalent"):
            sys.exit(f"{path}:{number}: not an entry line: {line}")
        value = value[1:] if value.startswith(" ") else value
        if key == "mutant":
            current = {"name": value, "line": number, "find": None, "replace": None, "equivalent": ""}
            entries.append(current)
        elif current is None:
            sys.exit(f"{path}:{number}: {key}: outside an entry")
        elif key in ("find", "replace"):
            current[key] = value if current[key] is None else current[key] + "\n" + value
        else:
            current[key] = value
    for e in entries:
        if not e.get("file") or e["find"] is None or e["replace"] is None:
            sys.exit(f"{path}:{e['line']}: entry \"{e['name']}\" needs file, find and replace")
    return entries

def count(text, find):
    n, at = 0, text.find(find)
    while at >= 0:
        n, at = n + 1, text.find(find, at + 1)
    return n

path, command = sys.argv[1], sys.argv[2]
entries = parse(path)
if command == "list":
    # index, file, equivalent?, occurrences of the find text, name
    root = sys.argv[3]
    for i, e in enumerate(entries):
        try:
            text = open(f"{root}/{e['file']}", encoding="utf-8").read()
            found = count(text, e["find"])
        except FileNotFoundError:
            found = -1
        print(f"{i}\t{e['file']}\t{'yes' if e['equivalent'] else 'no'}\t{found}\t{e['name']}")
elif command == "plant":
    source, target = sys.argv[3], sys.argv[4]
    e = entries[int(sys.argv[5])]
    text = open(f"{source}/{e['file']}", encoding="utf-8").read()
    assert count(text, e["find"]) == 1
    with open(f"{target}/{e['file']}", "w", encoding="utf-8") as out:
        out.write(text.replace(e["find"], e["replace"]))
PY
}

records=$(entries list "$root")
stale=0
while IFS=$'\t' read -r _ file _ found name; do
    if [[ $found != 1 ]]; then
        if [[ $found == -1 ]]; then found="no such file"; else found="found $found times"; fi
        echo "stale: $name ($file: $found)"
        stale=$((stale + 1))
    fi
done <<<"$records"

# The copy: the tracked files as they stand in the working tree. A kept
# folder gets only the files whose content changed, so that its build stays.
if [[ -n ${MUTATE_DIR:-} ]]; then
    work=$MUTATE_DIR
    mkdir -p "$work/src"
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/mutate.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi
src=$work/src
build=$work/build
start=$(date +%s)
(
    cd "$root"
    git ls-files -z | while IFS= read -r -d '' f; do
        [[ -f $f ]] || continue
        if ! cmp -s "$f" "$src/$f"; then
            mkdir -p "$src/$(dirname "$f")"
            cp "$f" "$src/$f"
        fi
    done
)

# The native preset's build (warnings are errors), without debug information:
# the same code, linked faster.
echo "== building the native test programs in $build"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DACCURACY_WERROR=ON >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
# Every native test program of the portable floors (core_test_programs in
# tests/CMakeLists.txt): no benchmark, fuzzer or Windows target. ctest then
# runs every native test, the floor check and the compile-time checks too.
build_tests() { cmake --build "$build" -j"$jobs" --target core_test_programs; }
run_tests() {
    timeout "$test_limit" ctest --test-dir "$build" -j"$jobs" --stop-on-failure --timeout "$test_limit"
}

test_limit=600
build_tests >"$work/build.log" 2>&1 || { tail -50 "$work/build.log"; exit 1; }
echo "== the unchanged sources"
t0=$(date +%s)
run_tests >"$work/test.log" 2>&1 || { tail -50 "$work/test.log"; echo "the tests fail without a fault"; exit 1; }
baseline=$(($(date +%s) - t0))
# A fault that makes a test loop: a run may take a few times the clean one.
test_limit=$((baseline * 5 + 30))
echo "the tests pass in ${baseline} s; each run of a fault is cut off at ${test_limit} s"

# The first test that failed, from ctest's output.
first_failure() {
    local name
    name=$(grep -m1 -E 'Test +#[0-9]+: .*(\*\*\*|Not Run)' "$1" | sed -E 's/.*Test +#[0-9]+: ([^ ]+).*/\1/' || true)
    echo "${name:-the test run (see its log)}"
}

killed=0 survived=0 equivalent=0 misjudged=0 total=0
declare -a survivors=()
while IFS=$'\t' read -r index file marked found name; do
    [[ $found == 1 ]] || continue
    [[ -z $pattern || $name == *"$pattern"* ]] || continue
    total=$((total + 1))
    entries plant "$root" "$src" "$index"
    log=$work/mutant-$index.log
    if ! build_tests >"$log" 2>&1; then
        verdict="killed (does not compile)"
    elif run_tests >>"$log" 2>&1; then
        verdict="survived"
    elif [[ $? == 124 ]] || grep -q '\*\*\*Timeout' "$log"; then
        verdict="killed (timeout)"
    else
        verdict="killed by $(first_failure "$log")"
    fi
    cp "$root/$file" "$src/$file"  # a new time stamp: the next build compiles it again
    if [[ $verdict == survived ]]; then
        if [[ $marked == yes ]]; then
            verdict="survived (equivalent)"
            equivalent=$((equivalent + 1))
        else
            survived=$((survived + 1))
            survivors+=("$name")
        fi
    else
        killed=$((killed + 1))
        if [[ $marked == yes ]]; then
            verdict="$verdict, but marked equivalent"
            misjudged=$((misjudged + 1))
        fi
    fi
    printf '%-72s %s\n' "$verdict" "$name"
done <<<"$records"

elapsed=$(($(date +%s) - start))
echo "== $killed killed, $((survived + equivalent)) survived ($equivalent of them equivalent), $stale stale; $total run in $((elapsed / 60)) min $((elapsed % 60)) s"
for name in "${survivors[@]}"; do echo "survivor: $name"; done
[[ $survived == 0 && $stale == 0 && $misjudged == 0 ]]
