#!/usr/bin/env python3
"""Compiles uMain/form1_binding.cpp, syntax only, with one fault planted in a
copy of uMain/TFORM1.txt (the names header is then written from the copy by
tools/gen_form_names.py) or of uMain/uMain.h. The copies lie in a folder of
their own, searched before the tree, which is never changed.

  form1_binding_rejects.py --root SRC --generated GEN --compiler CXX
      [--plant FILE OLD NEW] -- FLAGS...

Prints the compiler's output and exits with its status; a plant that is not
in FILE exits 2. CTest judges a plant by the compiler's message, which must
name the fault (tests/CMakeLists.txt); without a plant it must compile.
"""

import argparse
import os
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--generated", required=True, help="the build's generated folder")
    parser.add_argument("--compiler", required=True)
    parser.add_argument("--plant", nargs=3, metavar=("FILE", "OLD", "NEW"))
    parser.add_argument("flags", nargs="*")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as overlay:
        if args.plant:
            relative, old, new = args.plant
            with open(os.path.join(args.root, relative), encoding="utf-8", newline="") as file:
                text = file.read()
            if old not in text:
                print(f"the plant's text {old!r} is not in {relative}", file=sys.stderr)
                return 2
            description = relative == "uMain/TFORM1.txt"
            planted = os.path.join(overlay, "planted" if description else "", relative)
            os.makedirs(os.path.dirname(planted), exist_ok=True)
            with open(planted, "w", encoding="utf-8", newline="") as file:
                file.write(text.replace(old, new, 1))
            if description:
                header = os.path.join(overlay, "uMain", "core", "form1_names.h")
                os.makedirs(os.path.dirname(header))
                subprocess.run([sys.executable, os.path.join(args.root, "tools", "gen_form_names.py"),
                                "--description", planted, "--shown-as", relative, "--prefix", "Form1",
                                "--output", header], check=True)
        command = [args.compiler, "-fsyntax-only", f"-I{overlay}", f"-I{args.root}", f"-I{args.generated}",
                   *args.flags, os.path.join(args.root, "uMain", "form1_binding.cpp")]
        # Plain quotes in the messages, whatever the locale.
        environment = dict(os.environ, LC_ALL="C")
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                env=environment)
        print(result.stdout, end="")
        return result.returncode


if __name__ == "__main__":
    sys.exit(main())
