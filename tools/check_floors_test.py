#!/usr/bin/env python3
"""Tests of check_floors.py on small planted trees: each case writes a tree
with two floors (low, portable, under high) and checks the findings that
the script prints, and that it fails exactly when there is one."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_floors.py")

FLOORS = """# a comment
floor low: low
floor high: high
portable: low
"""

# A tree that passes: each unit includes its own header and those below it.
CLEAN = {
    "low/a.h": "",
    "low/a.cpp": '#include "low/a.h"\n',
    "high/b.h": '#include "low/a.h"\n',
    "high/b.cpp": '#include "high/b.h"\n#include "low/a.h"\n',
    "high/c.h": "",
    "high/c.cpp": '#include "high/c.h"\n#include "high/b.h"\n',
}

# name, files added to the clean tree, the findings expected (whole lines)
CASES = [
    ("clean", {}, []),
    ("include up a floor", {"high/top.h": "", "low/a.cpp": '#include "low/a.h"\n#include "high/top.h"\n'},
     ["low/a.cpp:2: includes high/top.h (floor high) from floor low"]),
    ("windows header in a portable folder", {"low/a.cpp": "#include <windows.h>\n"},
     ["low/a.cpp:1: includes the Windows header <windows.h> in a portable folder"]),
    ("unit circle through the sources", {"high/b.cpp": '#include "high/b.h"\n#include "high/c.h"\n'},
     ["high/b.cpp:2: circle of includes between units high/b -> high/c -> high/b: "
      "high/b.cpp:2 includes high/c.h; high/c.cpp:2 includes high/b.h"]),
    # b.cpp's include of c.h makes the same link; the headers' is shown.
    ("circle of headers, included beside",
     {"high/b.h": '#include "c.h"\n', "high/c.h": '#include "b.h"\n',
      "high/b.cpp": '#include "high/b.h"\n#include "high/c.h"\n'},
     ["high/b.h:1: circle of includes between units high/b -> high/c -> high/b: "
      "high/b.h:1 includes high/c.h; high/c.h:1 includes high/b.h"]),
    ("three units, one circle reported once",
     {"high/d.h": "", "high/d.cpp": '#include "high/c.h"\n', "high/b.cpp": '#include "high/d.h"\n'},
     ["high/b.cpp:1: circle of includes between units high/b -> high/d -> high/c -> high/b: "
      "high/b.cpp:1 includes high/d.h; high/d.cpp:1 includes high/c.h; high/c.cpp:2 includes high/b.h"]),
]


def check(files):
    """check_floors.py's exit code and output lines on a tree of files."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**CLEAN, **files, "floors.txt": FLOORS}.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        run = subprocess.run([sys.executable, CHECKER, "--root", root,
                              "--floors", os.path.join(root, "floors.txt")],
                             capture_output=True, text=True, check=False)
    return run.returncode, run.stdout.splitlines()


class CheckFloorsTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name):
                code, lines = check(files)
                self.assertEqual(lines[:-1], expected)
                self.assertRegex(lines[-1], rf"^floors: \d+ files, {len(expected)} violations$")
                self.assertEqual(code, 1 if expected else 0)


if __name__ == "__main__":
    unittest.main()
