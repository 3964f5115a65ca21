#!/usr/bin/env python3
"""Counts how often the reader loads each text: runs PROGRAM (built from
tests/reader_loads.cpp) under valgrind's lackey with every memory access
traced, and for each text adds up, over its code units, the loads that
cover the unit (a load of eight units counts for eight). A text of n units
read in one pass is covered n times, a few more where the grammar changes
state; fails when any text is covered more than n + SLACK times.

    count_text_loads.py PROGRAM [SLACK]
"""
import re
import subprocess
import sys
import tempfile


def main():
    program = sys.argv[1]
    slack = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    with tempfile.NamedTemporaryFile(suffix=".trace") as trace:
        run = subprocess.run(
            ["valgrind", "--tool=lackey", "--trace-mem=yes", f"--log-file={trace.name}", program],
            stdout=subprocess.PIPE, text=True, check=True)
        texts = []
        for line in run.stdout.splitlines():
            _, address, length, shown = line.split(" ", 3)
            start = int(address, 16)
            texts.append([shown, start, start + 2 * int(length), int(length), 0])
        if not texts:
            sys.exit("the program named no text")
        access = re.compile(r"^ [LM] ([0-9a-f]+),(\d+)$")
        with open(trace.name, encoding="ascii", errors="replace") as lines:
            for line in lines:
                match = access.match(line)
                if not match:
                    continue
                begin = int(match.group(1), 16)
                end = begin + int(match.group(2))
                for text in texts:
                    covered = (min(end, text[2]) - max(begin, text[1]) + 1) // 2
                    if covered > 0:
                        text[4] += covered
    failed = False
    for shown, _, _, units, loads in texts:
        verdict = "ok" if loads <= units + slack else "TOO MANY"
        failed |= verdict != "ok"
        print(f"{verdict:8} {units:4} units covered {loads:5} times (n {loads - units:+d})  \"{shown}\"")
    if failed:
        sys.exit(f"a text was covered by more than n + {slack} loads: read more than once")


if __name__ == "__main__":
    main()
