#!/usr/bin/env python3
"""Holds the maps of the house to the tree: every path and every code name
that a document writes in backticks must exist.

    check_docs.py --root ROOT [DOC[#Section] ...]

DOC is a Markdown file relative to ROOT; with #Section only that section
(from its "## Section" heading to the next heading of the same level or
higher) is read. Without DOCs: ARCHITECTURE.md whole and README.md's Layout.

What is checked in each `code span`:
  - a path (it holds a "/", or it is a file name with an extension of the
    tree's own kinds): it exists, relative to ROOT or to the document's
    folder; a "*" matches as in a shell pattern. Paths into the build's
    output folders (build/, dist/) and outside the tree (../) are not
    checked, nor absolute paths and programs (.exe, .dll): they do not
    exist in a clean clone.
  - a code name (`ReadAndComputeErrors`, `Form::Build`, `HandleDpiChange()`):
    each name occurs as a whole word in the tree's source files (not in the
    documents themselves, which would vouch for themselves); for
    `Scope::Name`, Name occurs in a file that writes `Scope::Name` or
    declares the class, struct, namespace or enum Scope. Names of the
    standard library (std::...) are not checked.
A span of several words is checked for the paths among its words only
(`bash scripts/test.sh` names scripts/test.sh; the command's other words are
not names of this tree).

Prints one line per finding, "DOC:LINE: `span`: why", and fails when there
is one.
"""

import argparse
import fnmatch
import os
import re
import sys

DEFAULT_DOCS = ["ARCHITECTURE.md", "README.md#Layout"]

# Files whose words are the code: sources, build files, scripts, data that
# code reads (the window description, the floors, the package list).
SOURCE_EXTENSIONS = {".h", ".cpp", ".c", ".py", ".sh", ".cmake", ".txt", ".rc", ".json", ".in", ".manifest", ".tsv"}
# A dotted word is a file name when it ends in one of these.
FILE_EXTENSIONS = SOURCE_EXTENSIONS | {".md", ".png", ".ico", ".yml", ".yaml", ".clang-format", ".clang-tidy"}
OUTPUT_FOLDERS = ("build/", "dist/")
# What the build makes, and the system's own files: never in a clean tree.
OUTPUT_EXTENSIONS = {".exe", ".dll", ".zip", ".sha256"}
SKIPPED_DIRS = {".git", "build", "dist", "__pycache__"}

CODE_SPAN = re.compile(r"(?<!`)`([^`\n]+)`(?!`)")
NAME = re.compile(r"^~?[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)*(\(\))?$")


def tree_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(files):
            yield os.path.join(folder, name)


def source_texts(root):
    texts = {}
    for path in tree_files(root):
        base = os.path.basename(path)
        if os.path.splitext(base)[1] in SOURCE_EXTENSIONS or base in ("CMakeLists.txt", ".clang-tidy"):
            with open(path, encoding="utf-8", errors="replace") as f:
                texts[os.path.relpath(path, root)] = f.read()
    return texts


def section_lines(text, section):
    """(line number, line) of the whole text, or of one ## section."""
    lines = text.split("\n")
    if section is None:
        return list(enumerate(lines, 1))
    chosen, level = [], None
    for number, line in enumerate(lines, 1):
        heading = re.match(r"^(#+)\s+(.*?)\s*$", line)
        if level is None:
            if heading and heading.group(2) == section:
                level = len(heading.group(1))
                chosen.append((number, line))
        elif heading and len(heading.group(1)) <= level:
            break
        else:
            chosen.append((number, line))
    if level is None:
        raise SystemExit(f"no section '{section}'")
    return chosen


def spans(lines):
    fenced = False
    for number, line in lines:
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        for match in CODE_SPAN.finditer(line):
            yield number, match.group(1).strip()


def looks_like_path(word):
    if "://" in word or any(c in word for c in "<>$=\"'"):
        return False
    extension = os.path.splitext(word)[1] or (word if word.startswith(".") else "")
    if extension in OUTPUT_EXTENSIONS or word.startswith("/"):
        return False
    if "/" in word:
        return True
    return extension in FILE_EXTENSIONS


def path_exists(root, doc_dir, word):
    word = word.rstrip(".,;:")
    if word.startswith("../") or word.startswith(OUTPUT_FOLDERS):
        return True
    for base in (root, os.path.join(root, doc_dir)):
        candidate = os.path.normpath(os.path.join(base, word))
        if "*" in word:
            pattern = os.path.relpath(candidate, root).rstrip("/")
            for path in tree_files(root):
                relative = os.path.relpath(path, root)
                parts = relative.split("/")
                # A pattern of a folder matches the folder of any file in it.
                for end in range(1, len(parts) + 1):
                    if fnmatch.fnmatch("/".join(parts[:end]), pattern):
                        return True
        elif os.path.exists(candidate):
            return True
    if "/" not in word:
        return any(os.path.basename(p) == word for p in tree_files(root))
    return False


def has_word(text, word):
    return re.search(r"(?<![A-Za-z0-9_])" + re.escape(word) + r"(?![A-Za-z0-9_])", text) is not None


def name_exists(texts, name):
    name = name.removesuffix("()")
    parts = [p.lstrip("~") for p in name.split("::")]
    if parts[0] == "std":
        return True
    if len(parts) == 1:
        return any(has_word(t, parts[0]) for t in texts.values())
    scope, member = parts[-2], parts[-1]
    if not all(any(has_word(t, p) for t in texts.values()) for p in parts):
        return False
    declares = re.compile(r"\b(class|struct|namespace|enum class|enum)\s+" + re.escape(scope) + r"\b")
    spelled = re.compile(re.escape(scope) + r"\s*::\s*~?" + re.escape(member) + r"\b")
    return any(spelled.search(t) or (declares.search(t) and has_word(t, member)) for t in texts.values())


def check(root, docs):
    texts = source_texts(root)
    findings = []
    for doc in docs:
        path, _, section = doc.partition("#")
        with open(os.path.join(root, path), encoding="utf-8") as f:
            lines = section_lines(f.read(), section or None)
        doc_dir = os.path.dirname(path)
        for number, span in spans(lines):
            words = span.split()
            if len(words) == 1 and NAME.match(span) and not looks_like_path(span):
                if not name_exists(texts, span):
                    findings.append(f"{path}:{number}: `{span}`: no such name in the sources")
                continue
            for word in words:
                if looks_like_path(word) and not path_exists(root, doc_dir, word):
                    findings.append(f"{path}:{number}: `{span}`: no such path: {word}")
    return findings


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("docs", nargs="*", default=DEFAULT_DOCS)
    args = parser.parse_args()
    findings = check(os.path.abspath(args.root), args.docs)
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} name(s) in the documents that the tree does not have")
        return 1
    print("every path and code name in the documents exists")
    return 0


if __name__ == "__main__":
    sys.exit(main())
