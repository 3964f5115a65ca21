#!/usr/bin/env python3
"""The checks of one run of the test kit (tests/kit/kit_test.sh).

  check_kit_run.py files PREFIX KIT > LIST
      Every file of the prefix's drive C: outside the kit's folder, with its
      size and time: what the run may not change.
  check_kit_run.py same BEFORE AFTER WHAT
      Fails, naming each line, unless the two lists (of files, or of the
      registry keys exported before and after) are the same.
  check_kit_run.py report REPORT CMD
      Fails unless report.txt begins with the system's facts, names every
      program that CMD (run-tests.cmd) runs, gives each skipped test a
      reason, counts them right, and closes with "N passed, 0 failed", N > 0.
"""
import os
import re
import sys
from pathlib import Path


def files(prefix, kit):
    drive = Path(prefix) / "drive_c"
    kit = Path(kit).resolve()
    for folder, subfolders, names in os.walk(drive):
        here = Path(folder).resolve()
        if here == kit:
            subfolders[:] = []
            continue
        subfolders.sort()
        for name in sorted(names):
            path = Path(folder) / name
            try:
                st = path.lstat()
            except OSError:
                continue
            print(f"{path.relative_to(drive)}\t{st.st_size}\t{int(st.st_mtime)}")


def lines_of(path):
    """A text's lines; reg export writes UTF-16 with its mark."""
    raw = Path(path).read_bytes()
    text = raw.decode("utf-16") if raw.startswith(b"\xff\xfe") else raw.decode("utf-8", errors="replace")
    return text.splitlines()


def same(before, after, what):
    old, new = lines_of(before), lines_of(after)
    if old == new:
        print(f"{what}: as before ({len(old)} lines)")
        return 0
    gone, came = sorted(set(old) - set(new)), sorted(set(new) - set(old))
    print(f"{what}: changed by the kit's run")
    for line in gone:
        print(f"  before: {line}")
    for line in came:
        print(f"  after:  {line}")
    return 1


def report(path, cmd):
    raw = Path(path).read_bytes()
    faults = []
    if not raw.startswith(b"\xef\xbb\xbf"):
        faults.append("report.txt does not begin with the UTF-8 mark")
    text = raw.decode("utf-8", errors="replace").lstrip("\ufeff")
    lines = [line.rstrip("\r") for line in text.split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    for fact in ("Windows: ", "Processor: ", "Monitor 1: ", "High contrast: ", "Theme: ", "Locale: "):
        if not any(line.startswith(fact) for line in lines):
            faults.append(f"no line '{fact}...' of the system's facts")
    programs = re.findall(r"^call :run (\S+)", Path(cmd).read_text(encoding="utf-8"), flags=re.MULTILINE)
    for program in programs:
        if not any(line.startswith(f"{program}: ") for line in lines):
            faults.append(f"no summary line of {program}")
    skipped = [line for line in lines if line.startswith("  SKIPPED: ")]
    for line in skipped:
        reason = line.split(": ", 3)[-1] if line.count(": ") >= 3 else ""
        if not reason.strip() or "(no reason given)" in line:
            faults.append(f"a skipped test without its reason: {line.strip()}")
    counted = [int(m.group(1)) for line in lines if (m := re.fullmatch(r"(\d+) skipped", line))]
    if counted != [len(skipped)]:
        faults.append(f"the report lists {len(skipped)} skipped tests and counts {counted}")
    closing = re.fullmatch(r"(\d+) passed, (\d+) failed", lines[-1]) if lines else None
    if not closing:
        faults.append(f"the last line is not 'N passed, N failed': {lines[-1] if lines else '(empty)'!r}")
    else:
        passed, failed = int(closing.group(1)), int(closing.group(2))
        if failed != 0:
            faults.append(f"{failed} failed")
        if passed == 0:
            faults.append("nothing passed")
    # Each failure under the program that had it, so that the log's last
    # lines name both.
    program = None
    for line in lines:
        if m := re.match(r"(\S+): .* (\d+) failed, \d+ skipped$", line):
            program = m.group(1)
        elif line.startswith("  FAILED: "):
            print(f"{program}: {line.strip()}")
    for fault in faults:
        print(f"report.txt: {fault}")
    if not faults:
        print(f"report.txt: {lines[-1]}, {len(skipped)} skipped, each with its reason")
    return 1 if faults else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "files":
        files(argv[2], argv[3])
        return 0
    if len(argv) == 5 and argv[1] == "same":
        return same(argv[2], argv[3], argv[4])
    if len(argv) == 4 and argv[1] == "report":
        return report(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
