#!/usr/bin/env python3
"""Turns gcovr's JSON report of one part (core or windows) into a table per
file of lines run and branches taken, prints it, and writes it into
docs/coverage.md between that part's markers, with the commit, the command
and the marks of lines that no run can count (see MARKS).

Branches that gcc marks as a throw's own edge (the call may throw) are left
out: gcovr's --exclude-throw-branches decides that for each object file, so a
header's function that one object never ran would keep its throw edges as
ordinary branches; here a branch is a throw edge when any object says so.

    coverage_report.py --part core --json FILE --root DIR --doc FILE \
        --commit TEXT --command TEXT --duration TEXT [--failed TEXT]
"""
import argparse
import json
import re
import sys
from pathlib import Path

# The marks that leave a line out of the figures (gcovr is given the same
# pattern), each with what the document calls it.
MARKS = {
    "unreachable branch": "a branch unreachable by any input (its line's branches are left out)",
    "unreachable": "unreachable by any input",
    "no counts": "run, but its process ends before the counts are written",
}
MARK_PATTERN = re.compile(r"//\s*(" + "|".join(MARKS) + r"):\s*(.*?)\s*$")


def ranges(numbers):
    """[1, 2, 3, 7] -> "1-3, 7"."""
    spans = []
    for n in sorted(numbers):
        if spans and n == spans[-1][1] + 1:
            spans[-1][1] = n
        else:
            spans.append([n, n])
    return ", ".join(str(a) if a == b else f"{a}-{b}" for a, b in spans)


def percent(done, total):
    return f"{100 * done / total:.1f}%" if total else "-"


def file_rows(report):
    rows = []
    for entry in sorted(report["files"], key=lambda f: f["file"]):
        lines = run = branches = taken = 0
        unrun, untaken = [], []
        for line in entry["lines"]:
            if line["gcovr/noncode"] or line.get("gcovr/excluded"):
                continue
            lines += 1
            if line["count"] > 0:
                run += 1
            else:
                unrun.append(line["line_number"])
            counted = [b for b in line["branches"] if not b["throw"]]
            branches += len(counted)
            taken += sum(1 for b in counted if b["count"] > 0)
            if any(b["count"] == 0 for b in counted):
                untaken.append(line["line_number"])
        rows.append((entry["file"], lines, run, branches, taken, unrun, untaken))
    return rows


def marks_in(root, files):
    found = []
    for name in files:
        path = Path(root, name)
        for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = MARK_PATTERN.search(text)
            if match:
                found.append((name, number, match.group(1), match.group(2)))
    return found


def table(rows):
    out = [
        "| file | lines | run | % | branches | taken | % | lines not run | lines with a branch not taken |",
        "|---|---:|---:|---:|---:|---:|---:|---|---|",
    ]
    for name, lines, run, branches, taken, unrun, untaken in rows:
        out.append(
            f"| `{name}` | {lines} | {run} | {percent(run, lines)} | {branches} | {taken} "
            f"| {percent(taken, branches)} | {ranges(unrun)} | {ranges(untaken)} |"
        )
    lines = sum(r[1] for r in rows)
    run = sum(r[2] for r in rows)
    branches = sum(r[3] for r in rows)
    taken = sum(r[4] for r in rows)
    out.append(
        f"| **total** | {lines} | {run} | {percent(run, lines)} | {branches} | {taken} "
        f"| {percent(taken, branches)} | | |"
    )
    return out, (lines, run, branches, taken)


def section(args, rows, marks):
    out = [
        f"Measured on commit `{args.commit}` by `{args.command}` in {args.duration}.",
        "",
    ]
    if args.failed:
        out += [f"**Tests that failed in this run:** {args.failed}.", ""]
    body, totals = table(rows)
    out += body
    out += ["", "Marks that leave a line or its branches out of the figures, each where it stands:", ""]
    if marks:
        for name, number, kind, reason in marks:
            out.append(f"- `{name}` {number}, {MARKS[kind]}: {reason}")
    else:
        out.append("- none")
    return out, totals


def rewrite(doc, part, text):
    begin = f"<!-- coverage {part}: written by scripts/coverage.sh -->"
    end = f"<!-- end of coverage {part} -->"
    content = doc.read_text(encoding="utf-8")
    pattern = re.compile(re.escape(begin) + r".*?" + re.escape(end), re.S)
    if not pattern.search(content):
        sys.exit(f"{doc} has no markers {begin} ... {end}")
    doc.write_text(pattern.sub(lambda _: begin + "\n" + text + "\n" + end, content), encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("part", "json", "root", "doc", "commit", "command", "duration"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--failed", default="")
    args = parser.parse_args()

    report = json.loads(Path(args.json).read_text(encoding="utf-8"))
    rows = file_rows(report)
    if not rows:
        sys.exit("gcovr reported no file: were the tests run with counts?")
    marks = marks_in(args.root, [r[0] for r in rows])
    lines, totals = section(args, rows, marks)
    text = "\n".join(lines)
    print(text)
    rewrite(Path(args.doc), args.part, text)
    print(f"\n{args.part}: lines {totals[1]}/{totals[0]}, branches {totals[3]}/{totals[2]}; written to {args.doc}")


if __name__ == "__main__":
    main()
