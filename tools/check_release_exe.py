#!/usr/bin/env python3
"""Checks a built Accuracy.exe for what a shipped program must be.

  - The PE header's TimeDateStamp is 0, or SOURCE_DATE_EPOCH when that is
    set: a link time would make every build's bytes differ.
  - No folder given with --forbid (the source and build folders) appears in
    the file, in UTF-8 or UTF-16.
  - It imports only KnownDLLs (a static build): DLLs that the loader takes
    from the system folder on every Windows from Vista on, never from the
    program's own folder, where a file dropped beside a downloaded program
    would be found first (DLL search-order hijacking).
  - Address-space layout randomisation and no-execute data: the header's
    DYNAMIC_BASE and NX_COMPAT, and a relocation table for the loader to
    move the image with.
  - It holds none of the texts of the fault-injection test build
    (AccuracyFaults), in UTF-8 or UTF-16: that code must never ship.
  - Its sections start on a page in the file (FileAlignment equal to
    SectionAlignment): Wine maps such an image from the file, and copies any
    other into the process's private memory.
  - With --version A.B.C.D: the version resource carries that version.
  - With --stripped: no symbol table and no debug sections.

Prints each finding and exits 1 when there is any.

  check_release_exe.py Accuracy.exe --forbid /src --forbid /src/build --version 1.0.0.0 --stripped
"""

import argparse
import os
import struct
import sys

# KnownDLLs (HKLM\System\CurrentControlSet\Control\Session Manager\
# KnownDLLs) of every Windows from Vista to 11. Not in it, and so never to be
# imported: uxtheme, comctl32 (side by side), version, dwmapi, shcore (known
# only from 8.1 on), among others; load those at run time from the system
# folder (app/toolkit/system_function.h).
KNOWN_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll",
    "shell32.dll", "shlwapi.dll", "advapi32.dll", "comdlg32.dll", "imm32.dll", "ws2_32.dll",
}

IMAGE_FILE_RELOCS_STRIPPED = 0x0001
HARDENING = {0x0040: "DYNAMIC_BASE (address-space layout randomisation)", 0x0100: "NX_COMPAT (no-execute data)"}

# Texts that only the fault-injection code has (tests/e2e/fault_injection*.cpp):
# the name of the variables it reads (ACCURACY_INJECT, ACCURACY_INJECT_LOG),
# which a stripped file keeps, and its namespace and functions, which the
# symbols and debug information of an unstripped one name.
FAULT_INJECTION_TEXTS = ["ACCURACY_INJECT", "fault_injection", "NoteInjected", "ReplaceImport"]


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        coff = pe + 4
        (_, sections, self.time_date_stamp, self.symbol_table, self.symbol_count,
         optional_size, self.characteristics) = struct.unpack_from("<HHIIIHH", data, coff)
        optional = coff + 20
        magic = struct.unpack_from("<H", data, optional)[0]
        self.dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
        self.section_alignment, self.file_alignment = struct.unpack_from("<II", data, optional + 32)
        directories = optional + (96 if magic == 0x10B else 112)  # PE32 or PE32+
        self.thunk_size = 4 if magic == 0x10B else 8
        self.import_rva = struct.unpack_from("<I", data, directories + 8)[0]
        self.relocation_size = struct.unpack_from("<I", data, directories + 5 * 8 + 4)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            entry = table + 40 * i
            name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
            virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
            self.sections.append((name, rva, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for _, start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} lies in no section")

    def string_at(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii", "replace")

    def imported_dlls(self):
        return [dll for dll, _ in self.imports()]

    def imports(self):
        """Each imported DLL with the names of its functions (an import by
        ordinal as "#N"), in the order of the import directory."""
        found = []
        at = self.offset(self.import_rva)
        while True:
            lookup_rva, _, _, name_rva, address_rva = struct.unpack_from("<IIIII", self.data, at)
            if name_rva == 0:
                return found
            functions = []
            # A thunk's high bit marks an ordinal; else it is the RVA of a
            # hint (two bytes) and the name.
            entry = self.offset(lookup_rva or address_rva)
            form, ordinal_bit = ("<I", 1 << 31) if self.thunk_size == 4 else ("<Q", 1 << 63)
            while (thunk := struct.unpack_from(form, self.data, entry)[0]) != 0:
                functions.append(f"#{thunk & 0xFFFF}" if thunk & ordinal_bit else self.string_at(thunk + 2))
                entry += self.thunk_size
            found.append((self.string_at(name_rva), functions))
            at += 20


def version_resource(data):
    """The file version in VS_FIXEDFILEINFO, as A.B.C.D, or None."""
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None
    ms, ls = struct.unpack_from("<II", data, at + 8)
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


def main():
    parser = argparse.ArgumentParser(description="Check a built Accuracy.exe for shipping.")
    parser.add_argument("exe")
    parser.add_argument("--forbid", action="append", default=[], metavar="FOLDER",
                        help="a folder whose path must not appear in the file")
    parser.add_argument("--version", help="the expected file version, A.B.C.D")
    parser.add_argument("--stripped", action="store_true", help="require a stripped file")
    args = parser.parse_args()

    with open(args.exe, "rb") as f:
        data = f.read()
    pe = PeFile(data)
    findings = []

    allowed = {0}
    if os.environ.get("SOURCE_DATE_EPOCH", "").isdigit():
        allowed.add(int(os.environ["SOURCE_DATE_EPOCH"]))
    if pe.time_date_stamp not in allowed:
        findings.append(f"TimeDateStamp is {pe.time_date_stamp}, a link time; expected one of {sorted(allowed)}")

    for folder in args.forbid:
        folder = folder.rstrip("/")
        for encoding in ("utf-8", "utf-16-le"):
            if folder.encode(encoding) in data:
                findings.append(f"the path {folder} appears in the file ({encoding})")

    for dll in pe.imported_dlls():
        if dll.lower() not in KNOWN_DLLS:
            findings.append(f"imports {dll}, which is not a KnownDLL: Windows would look for it "
                            f"in the program's folder first")

    for flag, name in HARDENING.items():
        if not pe.dll_characteristics & flag:
            findings.append(f"the header lacks {name}")
    if pe.characteristics & IMAGE_FILE_RELOCS_STRIPPED or pe.relocation_size == 0:
        findings.append("no relocation table: the loader cannot move the image (no randomisation)")

    if pe.file_alignment != pe.section_alignment:
        findings.append(f"sections aligned to {pe.file_alignment} bytes in the file, {pe.section_alignment} in memory: "
                        f"Wine copies such an image into private memory instead of mapping it")

    for text in FAULT_INJECTION_TEXTS:
        for encoding in ("utf-8", "utf-16-le"):
            if text.encode(encoding) in data:
                findings.append(f"the fault-injection text {text} appears in the file ({encoding})")

    if args.version and version_resource(data) != args.version:
        findings.append(f"the version resource says {version_resource(data)}, expected {args.version}")

    if args.stripped:
        if pe.symbol_table or pe.symbol_count:
            findings.append(f"a symbol table of {pe.symbol_count} entries: not stripped")
        debug = [name for name, *_ in pe.sections if name.startswith("/") or name.startswith(".debug")]
        if debug:
            findings.append(f"debug sections {debug}: not stripped")

    for finding in findings:
        print(f"{args.exe}: {finding}")
    print(f"{os.path.basename(args.exe)}: {len(data)} bytes, imports {', '.join(pe.imported_dlls())}; "
          f"{len(findings)} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
