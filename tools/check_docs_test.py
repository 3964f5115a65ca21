#!/usr/bin/env python3
"""Tests of check_docs.py on a small planted tree: a map that names what the
tree has passes; each kind of stale name fails with its line."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_docs.py")

TREE = {
    "app/core/reader.h": "namespace numbers {\nint ParseText(const char* text);\n}\n",
    "app/core/reader.cpp": '#include "app/core/reader.h"\nint numbers::ParseText(const char*) { return 0; }\n',
    "app/form.h": "class Form {\n    void HandleDpiChange(int density);\n};\n",
    "scripts/test.sh": "echo test\n",
    "docs/notes.md": "notes\n",
}

MAP = """# Map
`app/core/` holds `ParseText` (`app/core/reader.h`), in `numbers::ParseText`.
`Form::HandleDpiChange()` scales; run `bash scripts/test.sh`; see `notes.md`,
`../shared/x.md`, `build/native`, `Accuracy.exe`, `std::u16string` and `*/core/`.
"""

README = """# Readme
`Gone` is outside the section read.
## Layout
`app/form.h`
## Next
`AlsoGone`
"""

# name, the map's text with one replacement (old, new), the finding expected
CASES = [
    ("clean", None, None),
    ("renamed file", ("`app/core/reader.h`", "`app/core/read.h`"),
     "ARCHITECTURE.md:2: `app/core/read.h`: no such path: app/core/read.h"),
    ("renamed folder in a command", ("bash scripts/test.sh", "bash script/test.sh"),
     "ARCHITECTURE.md:3: `bash script/test.sh`: no such path: script/test.sh"),
    ("renamed function", ("holds `ParseText`", "holds `ReadText`"),
     "ARCHITECTURE.md:2: `ReadText`: no such name in the sources"),
    ("member of another class", ("`Form::HandleDpiChange()`", "`Control::HandleDpiChange()`"),
     "ARCHITECTURE.md:3: `Control::HandleDpiChange()`: no such name in the sources"),
    ("function moved out of its namespace", ("`numbers::ParseText`", "`text::ParseText`"),
     "ARCHITECTURE.md:2: `text::ParseText`: no such name in the sources"),
    ("pattern that matches nothing", ("`*/core/`", "`*/kernel/`"),
     "ARCHITECTURE.md:4: `*/kernel/`: no such path: */kernel/"),
]


def check(map_text):
    """check_docs.py's exit code and output lines on the planted tree."""
    with tempfile.TemporaryDirectory() as root:
        files = {**TREE, "ARCHITECTURE.md": map_text, "README.md": README}
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        run = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True, check=False)
    return run.returncode, run.stdout.splitlines()


class CheckDocsTest(unittest.TestCase):
    def test_cases(self):
        for name, change, expected in CASES:
            with self.subTest(name):
                code, lines = check(MAP if change is None else MAP.replace(*change))
                if change is not None:
                    self.assertIn(change[0], MAP)
                self.assertEqual(lines[:-1], [expected] if expected else [])
                self.assertEqual(code, 1 if expected else 0)

    def test_reads_only_the_named_section(self):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**TREE, "README.md": README}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            layout = subprocess.run([sys.executable, CHECKER, "--root", root, "README.md#Layout"],
                                    capture_output=True, text=True, check=False)
            whole = subprocess.run([sys.executable, CHECKER, "--root", root, "README.md"],
                                   capture_output=True, text=True, check=False)
        self.assertEqual(layout.returncode, 0, layout.stdout)
        self.assertEqual(whole.stdout.splitlines()[:-1], ["README.md:2: `Gone`: no such name in the sources",
                                                          "README.md:6: `AlsoGone`: no such name in the sources"])


if __name__ == "__main__":
    unittest.main()
