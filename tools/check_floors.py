#!/usr/bin/env python3
"""Checks the floors of the source tree.

The sources stand on floors, from the ground up, each a list of folders (a
folder's own files, not its subfolders'). This script fails when

  - a file includes a file of a higher floor, or a file that no floor holds:
    a lower floor must build and test without the floors above it;
  - a C++ file lies in a folder, under the floors' top folders, that no floor
    lists: a new folder must not slip past the rule;
  - a file of a portable folder names Windows (a Windows header, _WIN32,
    _WIN64 or WINAPI, comments included) or includes a file of a folder that
    is not portable: the portable folders build and are tested natively;
  - the includes go round in a circle between units (a unit is a header
    and its source: x.h, x.cpp): x.cpp includes y.h and y.cpp includes x.h,
    or a header includes another that includes it back, or a longer chain.
    Units in a circle cannot be understood, tested or moved one at a time.
    Each circle is reported once, as its shortest chain of includes.

The floors and the portable folders are read from a file (tools/floors.txt
says its form). Each finding is printed as "path:line: message", then a
summary line; the exit code is 1 when there is any.

  check_floors.py --root . --floors tools/floors.txt
"""

import argparse
import collections
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".rc")

QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")

WINDOWS_HEADERS = {
    "windows.h", "windowsx.h", "commctrl.h", "shellapi.h", "ole2.h",
    "objbase.h", "shellscalingapi.h", "uxtheme.h", "vssym32.h", "winuser.h",
    "wingdi.h", "winbase.h", "oleacc.h", "shlobj.h",
}
WINDOWS_WORDS = ("_WIN32", "_WIN64", "WINAPI")


def is_windows_header(name):
    """True for the Windows SDK headers a portable file must not include."""
    base = name.lower().replace("\\", "/").rsplit("/", 1)[-1]
    return base in WINDOWS_HEADERS or (base.startswith("win") and base.endswith(".h"))


def parse_arguments():
    parser = argparse.ArgumentParser(description="Check the floors of the source tree.")
    parser.add_argument("--root", required=True, help="the repository root")
    parser.add_argument("--floors", required=True, metavar="FILE",
                        help="the floors and the portable folders (tools/floors.txt)")
    args = parser.parse_args()
    floors, portable = read_floors(args.floors, parser)
    return os.path.abspath(args.root), floors, portable, parser


def read_floors(path, parser):
    """The floors of a floors file, from the ground up, as (name, [folders]),
    and its portable folders. Lines: "floor NAME: FOLDER ...",
    "portable: FOLDER ...", blank, or "#" and a comment."""
    floors, portable = [], set()
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, start=1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            key, sep, folders = line.partition(":")
            folders = [normal(f) for f in folders.split()]
            words = key.split()
            if sep and folders and len(words) == 2 and words[0] == "floor":
                floors.append((words[1], folders))
            elif sep and words == ["portable"]:
                portable.update(folders)
            else:
                parser.error(f"{path}:{number}: expected \"floor NAME: FOLDER ...\" "
                             f"or \"portable: FOLDER ...\"")
    if not floors:
        parser.error(f"{path}: no floor")
    return floors, portable


def normal(path):
    """A path relative to the root in one spelling: forward slashes, no '..' inside."""
    return os.path.normpath(path).replace(os.sep, "/")


def sources_in(root, folder):
    """The source files directly inside folder (relative to root), sorted."""
    directory = os.path.join(root, folder)
    if not os.path.isdir(directory):
        return []
    return sorted(f"{folder}/{name}" for name in os.listdir(directory)
                  if name.endswith(SOURCE_SUFFIXES)
                  and os.path.isfile(os.path.join(directory, name)))


def resolve(root, including, target):
    """The root-relative path an include names: beside the including file
    first, as the compiler looks, then from the root."""
    beside = normal(os.path.join(os.path.dirname(including), target))
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    return normal(target)


def unit_of(path):
    """The unit a file belongs to: its path without the suffix."""
    return os.path.splitext(path)[0]


def is_header(path):
    return path.endswith((".h", ".hpp"))


def circles(includes):
    """A finding for each circle of includes between units, given the
    includes as (path, line, target). A link from unit a to unit b is shown
    by one include, a header's where a header makes it (so that a circle of
    headers shows as one)."""
    links = {}  # (unit, unit) -> (path, line, target)
    for path, number, target in includes:
        a, b = unit_of(path), unit_of(target)
        if a == b:
            continue
        known = links.get((a, b))
        if known is None or (is_header(path) and not is_header(known[0])):
            links[(a, b)] = (path, number, target)
    following = collections.defaultdict(list)
    for a, b in sorted(links):
        following[a].append(b)

    def reachable(start):
        seen, todo = set(), [start]
        while todo:
            for b in following[todo.pop()]:
                if b not in seen:
                    seen.add(b)
                    todo.append(b)
        return seen

    reach = {unit: reachable(unit) for unit in sorted(following)}
    findings, reported = [], set()
    for unit, reached in reach.items():
        if unit in reported or unit not in reached:
            continue
        # The units that reach each other: one circle or several entwined.
        members = sorted(u for u in reached if unit in reach.get(u, ()))
        reported.update(members)
        chain = shortest_circle(unit, following)
        shown = [links[(a, b)] for a, b in zip(chain, chain[1:])]
        also = sorted(set(members) - set(chain))
        findings.append(
            f"{shown[0][0]}:{shown[0][1]}: circle of includes between units "
            + " -> ".join(chain) + ": "
            + "; ".join(f"{path}:{number} includes {target}" for path, number, target in shown)
            + (f" (in the same circle: {', '.join(also)})" if also else ""))
    return findings


def shortest_circle(start, following):
    """The shortest chain of units from start back to start, both ends
    included, found breadth first."""
    parent = {start: None}
    queue = collections.deque([start])
    while queue:
        a = queue.popleft()
        for b in following[a]:
            if b == start:
                chain = [a]
                while parent[chain[-1]] is not None:
                    chain.append(parent[chain[-1]])
                return chain[::-1] + [start]
            if b not in parent:
                parent[b] = a
                queue.append(b)
    raise ValueError(f"no circle through {start}")


def main():
    root, floors, portable, parser = parse_arguments()

    # Each listed folder's floor, by its index from the ground up.
    floor_of_folder = {}
    for index, (name, folders) in enumerate(floors):
        for folder in folders:
            if folder in floor_of_folder:
                parser.error(f"folder {folder} is listed on two floors")
            floor_of_folder[folder] = index
    for folder in sorted(portable - floor_of_folder.keys()):
        parser.error(f"portable folder {folder} is on no floor")

    def floor_of(path):
        return floor_of_folder.get(path.rsplit("/", 1)[0] if "/" in path else "")

    violations = []

    # Any source under the floors' top folders must lie in a listed folder.
    for top in sorted({folder.split("/")[0] for folder in floor_of_folder}):
        for directory, subdirectories, _ in os.walk(os.path.join(root, top)):
            subdirectories.sort()
            folder = normal(os.path.relpath(directory, root))
            if folder not in floor_of_folder:
                for path in sources_in(root, folder):
                    violations.append(f"{path}:1: lies in folder {folder}, which no floor lists")

    files = [path for folder in floor_of_folder for path in sources_in(root, folder)]
    includes = []  # (path, line, target) of every quoted include
    for path in files:
        floor = floor_of(path)
        floor_name = floors[floor][0]
        is_portable = path.rsplit("/", 1)[0] in portable
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            lines = source.read().splitlines()
        for number, line in enumerate(lines, start=1):
            where = f"{path}:{number}:"
            quoted = QUOTED_INCLUDE.match(line)
            if quoted:
                target = resolve(root, path, quoted.group(1))
                includes.append((path, number, target))
                target_floor = None if target.startswith("../") else floor_of(target)
                if target_floor is None:
                    violations.append(f"{where} includes {target}, which is on no floor, "
                                      f"from floor {floor_name}")
                elif target_floor > floor:
                    violations.append(f"{where} includes {target} (floor "
                                      f"{floors[target_floor][0]}) from floor {floor_name}")
                elif is_portable and target.rsplit("/", 1)[0] not in portable:
                    violations.append(f"{where} includes {target}, which is not portable, "
                                      f"from a portable folder")
            if not is_portable:
                continue
            system = SYSTEM_INCLUDE.match(line)
            if system and is_windows_header(system.group(1)):
                violations.append(f"{where} includes the Windows header <{system.group(1)}> "
                                  f"in a portable folder")
            for word in WINDOWS_WORDS:
                if word in line:
                    violations.append(f"{where} names {word} in a portable folder")

    violations += circles(includes)
    for violation in violations:
        print(violation)
    print(f"floors: {len(files)} files, {len(violations)} violations")
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main())
