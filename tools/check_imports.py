#!/usr/bin/env python3
"""Holds the programs to the oldest Windows they promise.

A program that imports a function its Windows lacks does not start there
at all: the loader refuses it before the first line runs. Wine has every
function, so only the import table tells.

  check_imports.py names --compiler CXX --oldest 0x0600 --output FILE
      Writes the Windows API functions that the toolchain's own headers
      (mingw-w64) declare for Windows 10 and 11 (_WIN32_WINNT=0x0A00) but
      not for the oldest Windows (0x0600 Vista, 0x0601 Windows 7): those
      that Windows lacks. The headers are preprocessed once at each version
      and the declared names compared.
  check_imports.py check --newer FILE --oldest-name NAME EXE...
      Fails, naming each, when an EXE imports a function of FILE.

What the headers cannot tell is not checked: a function the headers leave
unguarded though it came later, and the C runtime (msvcrt.dll), which
_WIN32_WINNT does not version.

  check_imports.py names --compiler i686-w64-mingw32-g++ --oldest 0x0601 --output newer-0601.txt
  check_imports.py check --newer newer-0601.txt --oldest-name "Windows 7" accuracy_e2e.exe
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_release_exe import PeFile  # noqa: E402

NEWEST = "0x0A00"

# The headers of every DLL the programs and their tests import, and of the
# ones they load at run time (shcore, uxtheme, comctl32, dwmapi).
HEADERS = [
    "windows.h", "commctrl.h", "shellapi.h", "shlobj.h", "shlwapi.h", "oleacc.h", "ole2.h", "oleauto.h",
    "uxtheme.h", "shellscalingapi.h", "dwmapi.h", "tlhelp32.h", "psapi.h", "commdlg.h", "winternl.h",
]

# After preprocessing, WINAPI, APIENTRY, STDAPI and WINAPIV are calling
# conventions written as attributes: the word after one is a function's name.
DECLARED = re.compile(r"__attribute__\s*\(\(\s*__(?:stdcall|cdecl)__\s*\)\)\s*(\w+)\s*\(")


def declared_names(compiler, version):
    source = "".join(f"#include <{h}>\n" for h in HEADERS)
    command = [compiler, "-E", "-P", "-x", "c++", "-std=c++20", f"-D_WIN32_WINNT={version}", f"-DWINVER={version}",
               "-DUNICODE", "-D_UNICODE", "-DNOMINMAX", "-"]
    text = subprocess.run(command, input=source, capture_output=True, text=True, check=True).stdout
    return set(DECLARED.findall(text))


def names(args):
    oldest = declared_names(args.compiler, args.oldest)
    newest = declared_names(args.compiler, NEWEST)
    newer = sorted(newest - oldest)
    # Preprocessing that declared nothing would make a check that passes
    # whatever the programs import.
    if len(oldest) < 1000 or not newer:
        print(f"check_imports.py: {len(oldest)} names at {args.oldest} and {len(newer)} newer: the headers "
              f"were not read", file=sys.stderr)
        return 1
    with open(args.output, "w", encoding="utf-8") as out:
        out.write(f"# Declared by {os.path.basename(args.compiler)}'s headers at _WIN32_WINNT={NEWEST} "
                  f"and not at {args.oldest}\n")
        out.writelines(f"{name}\n" for name in newer)
    return 0


def check(args):
    with open(args.newer, encoding="utf-8") as f:
        newer = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    findings = 0
    for exe in args.exe:
        with open(exe, "rb") as f:
            imports = PeFile(f.read()).imports()
        count = 0
        for dll, functions in imports:
            for function in functions:
                count += 1
                if function in newer:
                    findings += 1
                    print(f"{exe}: imports {dll}!{function}, which {args.oldest_name} lacks: the program "
                          f"would not start there (load it at run time, app/toolkit/system_function.h)")
        print(f"{os.path.basename(exe)}: {count} functions imported from {len(imports)} DLLs")
    print(f"{findings} findings against {len(newer)} functions newer than {args.oldest_name}")
    return 1 if findings else 0


def main():
    parser = argparse.ArgumentParser(description="Hold the programs' imports to the oldest Windows.")
    commands = parser.add_subparsers(dest="command", required=True)
    n = commands.add_parser("names")
    n.add_argument("--compiler", required=True)
    n.add_argument("--oldest", required=True, help="_WIN32_WINNT of the oldest Windows, e.g. 0x0600")
    n.add_argument("--output", required=True)
    c = commands.add_parser("check")
    c.add_argument("--newer", required=True, help="a list written by 'names'")
    c.add_argument("--oldest-name", required=True, help="the oldest Windows, for the messages")
    c.add_argument("exe", nargs="+")
    args = parser.parse_args()
    return names(args) if args.command == "names" else check(args)


if __name__ == "__main__":
    sys.exit(main())
