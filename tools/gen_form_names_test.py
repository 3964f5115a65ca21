#!/usr/bin/env python3
"""Tests of gen_form_names.py on small descriptions: what it lists, in which
order, and each description it refuses, with the line it names. (That it
reads uMain/TFORM1.txt as the program does: tests/form1_names_test.cpp.)"""

import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen_form_names.py")

HEAD = 'form TX\ncaption "A ""B"" Ж"\nclient 10 10\nfont F 8 window\n'
# Lines 5 to 14: two controls, written in the other order than their ids.
CLEAN = HEAD + (
    "control Second edit\n"
    "id 7\n"
    "on change SecondChange\n"
    "on keypress SecondKey\n"
    "text $Shown\n"
    "control First label\n"
    "  id 3\n"
    "text \"$NotAName\"\n"
    "on click FirstClick\n"
    "on change SecondChange\n")


def generate(text):
    """The generator's exit code, its error output and the header written."""
    with tempfile.TemporaryDirectory() as folder:
        description = os.path.join(folder, "T.txt")
        output = os.path.join(folder, "out", "names.h")
        with open(description, "w", encoding="utf-8", newline="") as file:
            file.write(text)
        result = subprocess.run([sys.executable, GENERATOR, "--description", description, "--shown-as", "T.txt",
                                 "--prefix", "Tx", "--output", output], capture_output=True, text=True)
        header = ""
        if os.path.exists(output):
            with open(output, encoding="ascii") as file:
                header = file.read()
        return result.returncode, result.stderr, header


class Lists(unittest.TestCase):
    def test_lists_in_the_order_of_ids_and_of_first_naming(self):
        code, errors, header = generate(CLEAN)
        self.assertEqual((code, errors), (0, ""))
        self.assertIn("#define TX_CONTROLS(X) \\\n    X(First, label, 3) \\\n    X(Second, edit, 7)\n", header)
        self.assertIn("#define TX_HANDLERS(X) \\\n    X(SecondChange, Notify) \\\n    X(SecondKey, KeyPress) \\\n"
                      "    X(FirstClick, Notify)\n", header)
        self.assertIn("#define TX_TEXTS(X) \\\n    X(Shown)\n", header)
        self.assertIn('#define TX_WINDOW_CLASS L"TX"\n', header)
        self.assertIn('#define TX_CAPTION L"A \\"B\\" \\u0416"\n', header)
        self.assertIn("namespace tx_id {", header)

    def test_same_text_same_header(self):
        self.assertEqual(generate(CLEAN)[2], generate(CLEAN)[2])


# name, the description, the message expected (whole)
REFUSED = [
    ("control without id", HEAD + "control A label\nbounds 0 0 1 1\n", 'T.txt:5: control "A" has no "id"'),
    ("two ids", HEAD + "control A label\nid 1\nid 2\n", 'T.txt:7: control "A" has a second "id"'),
    ("id 0", HEAD + "control A label\nid 0\n", 'T.txt:6: the id of "A" is not a whole number from 1 to 65535'),
    ("id 65536", HEAD + "control A label\nid 65536\n",
     'T.txt:6: the id of "A" is not a whole number from 1 to 65535'),
    ("id not a number", HEAD + "control A label\nid -5\n",
     'T.txt:6: the id of "A" is not a whole number from 1 to 65535'),
    ("an id twice", HEAD + "control A label\nid 4\ncontrol B label\nid 4\n",
     'T.txt:7: control "B" has the id 4 of "A"'),
    ("a control twice", HEAD + "control A label\nid 4\ncontrol A edit\nid 5\n", 'T.txt:7: a second control "A"'),
    ("a name that is no identifier", HEAD + "control A-1 label\nid 4\n",
     'T.txt:5: control "A-1" is not a C++ identifier'),
    ("an unknown event", HEAD + "control A label\nid 4\non hover AHover\n",
     'T.txt:7: "hover" is not an event (click, change, keypress)'),
    ("a handler of two kinds", HEAD + "control A edit\nid 4\non change AThing\non keypress AThing\n",
     'T.txt:8: handler "AThing" is bound to events of two kinds (Notify and KeyPress)'),
    ("a handler that is no identifier", HEAD + "control A edit\nid 4\non change \"A Change\"\n",
     'T.txt:7: the handler "A Change" is not a C++ identifier'),
    ("a text that is no identifier", HEAD + "control A label\nid 4\ntext $1st\n",
     'T.txt:7: the text "1st" is not a C++ identifier'),
    ("an open quote", HEAD + "control A label\nid 4\ntext \"abc\n", "T.txt:7: the quoted text has no closing quote"),
    ("no caption", "form TX\ncontrol A label\nid 4\n", 'T.txt: the description has no "form" or no "caption"'),
]


class Refusals(unittest.TestCase):
    def test_each_fault_is_refused_with_its_line(self):
        for name, text, message in REFUSED:
            with self.subTest(name):
                code, errors, header = generate(text)
                self.assertEqual(code, 1)
                self.assertEqual(errors, f"error: {message}\n")
                self.assertEqual(header, "", "no header is written")


if __name__ == "__main__":
    unittest.main()
