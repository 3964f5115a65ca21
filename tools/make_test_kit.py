#!/usr/bin/env python3
"""Makes the test kit, Accuracy-tests.zip, and its .sha256 beside it.

The kit holds the program that ships (--exe), the test programs of a
windows-release build that run on a real Windows as they are (listed by that
build in test-kit-files.txt), the vectors that core_tests reads, and
tests/kit/run-tests.cmd and tests/kit/README.txt. scripts/release.sh and the
CTest test test_kit both make it here, so the kit that is tested is made
the way the released one is.

The zip is the same bytes for the same inputs: entries sorted by name, every
date the time of SOURCE_DATE_EPOCH (--epoch), fixed permissions, and the
text files with Windows line ends (README.txt also with the UTF-8 mark, for
Notepad).

  make_test_kit.py --build build/windows-release --exe dist/Accuracy.exe \
      --output dist/Accuracy-tests.zip [--epoch SECONDS]
"""
import argparse
import hashlib
import os
import re
import sys
import time
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
KIT = SOURCE / "tests" / "kit"


def read_manifest(build):
    """The build's list: the maker's address, the vectors' folder, the programs."""
    path = build / "test-kit-files.txt"
    if not path.is_file():
        sys.exit(f"make_test_kit: {path} is missing: configure the windows-release build with the end-to-end tests")
    address, vectors, programs = None, None, []
    for line in path.read_text(encoding="utf-8").splitlines():
        kind, _, value = line.partition(" ")
        if kind == "address":
            address = value
        elif kind == "vectors":
            vectors = Path(value)
        elif kind == "program":
            programs.append(Path(value))
    if not address or not vectors or not programs:
        sys.exit(f"make_test_kit: {path} lacks the address, the vectors or the programs")
    return address, vectors, programs


def windows_text(text, mark=False):
    """Text with CRLF line ends, as UTF-8 (with its mark if asked)."""
    body = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
    return (b"\xef\xbb\xbf" if mark else b"") + body


def programs_run_by(cmd_text):
    """The names that run-tests.cmd runs (call :run NAME ...)."""
    return re.findall(r"^call :run (\S+)", cmd_text, flags=re.MULTILINE)


def kit_files(build, exe):
    """Every file of the kit: its name in the zip and its bytes."""
    address, vectors, programs = read_manifest(build)
    files = {}
    for program in programs:
        if program.name == "Accuracy.exe":
            continue  # the shipped one, from --exe
        if not program.is_file():
            sys.exit(f"make_test_kit: {program} is missing: build the target test_kit_programs")
        files[program.name] = program.read_bytes()
    files["Accuracy.exe"] = exe.read_bytes()
    for table in sorted(vectors.glob("*.tsv")):
        files[f"vectors/{table.name}"] = table.read_bytes()
    cmd = (KIT / "run-tests.cmd").read_text(encoding="utf-8")
    files["run-tests.cmd"] = windows_text(cmd)
    readme = (KIT / "README.txt").read_text(encoding="utf-8")
    if "@MAKER_ADDRESS@" not in readme:
        sys.exit("make_test_kit: README.txt does not name the address (@MAKER_ADDRESS@)")
    files["README.txt"] = windows_text(readme.replace("@MAKER_ADDRESS@", address), mark=True)
    for name in programs_run_by(cmd) + ["kit_report"]:
        if f"{name}.exe" not in files:
            sys.exit(f"make_test_kit: run-tests.cmd runs {name}.exe, which the build did not list")
    return files


def write_zip(path, files, epoch):
    # A zip's dates start in 1980 and have two-second steps.
    stamp = time.gmtime(max(epoch, 315532800))
    date = (stamp.tm_year, stamp.tm_mon, stamp.tm_mday, stamp.tm_hour, stamp.tm_min, stamp.tm_sec // 2 * 2)
    temporary = path.with_name(path.name + ".part")
    with zipfile.ZipFile(temporary, "w") as z:
        for name in sorted(files):
            info = zipfile.ZipInfo(name, date_time=date)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            z.writestr(info, files[name], compresslevel=9)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, required=True, help="the windows-release build folder")
    parser.add_argument("--exe", type=Path, required=True, help="the Accuracy.exe that ships")
    parser.add_argument("--output", type=Path, required=True, help="the zip to write")
    parser.add_argument("--epoch", type=int, default=None, help="the entries' time (default SOURCE_DATE_EPOCH)")
    args = parser.parse_args()
    epoch = args.epoch
    if epoch is None:
        if "SOURCE_DATE_EPOCH" not in os.environ:
            sys.exit("make_test_kit: give --epoch or SOURCE_DATE_EPOCH")
        epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    files = kit_files(args.build, args.exe)
    write_zip(args.output, files, epoch)
    digest = hashlib.sha256(args.output.read_bytes()).hexdigest()
    args.output.with_name(args.output.name + ".sha256").write_text(f"{digest}  {args.output.name}\n")
    print(f"{args.output}: {len(files)} files, {args.output.stat().st_size} bytes, sha256 {digest}")


if __name__ == "__main__":
    main()
