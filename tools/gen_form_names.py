#!/usr/bin/env python3
"""Writes the names header of a window description, as a form designer's
compiler writes a header from its form file.

  gen_form_names.py --description uMain/TFORM1.txt --prefix Form1 \\
      --output build/.../generated/uMain/core/form1_names.h

The description (its format is documented at the top of uMain/TFORM1.txt) is
the one source of the window's names. The header lists them for the code:

  PREFIX_CONTROLS(X)  X(name, kind, id) for each control, by dialog ID; the
                      form class declares its fields in this order
  PREFIX_HANDLERS(X)  X(name, Notify|KeyPress) for each handler, in the order
                      first named ("on click"/"on change": Notify,
                      "on keypress": KeyPress)
  PREFIX_TEXTS(X)     X(name) for each "$name" text, in the order first named
  PREFIX_WINDOW_CLASS, PREFIX_CAPTION  the "form" and "caption", wide literals

and, made from these lists, the same as data (PrefixControls,
PrefixHandlers, PrefixTexts) and the dialog IDs as constants
(prefix_id::name).

Only what the header needs is read here; the program's own reader
(app/toolkit/description/form_description.cpp) checks the rest when it
builds the window, and tests/form1_names_test.cpp holds the two readings to
each other. A fault that would make a wrong header fails with
"FILE:LINE: message" and exit code 1. The output depends on the
description's text alone, so a build is reproducible.
"""

import argparse
import os
import re
import sys

EVENT_KINDS = {"click": "Notify", "change": "Notify", "keypress": "KeyPress"}
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
# A dialog ID travels in the low word of WM_COMMAND.
LOWEST_ID, HIGHEST_ID = 1, 0xFFFF


class DescriptionError(Exception):
    pass


def tokenise(line, where):
    """The values of a statement line: separated by spaces or tabs, a value
    in double quotes may hold spaces ("" inside is one quote). Each token is
    (text, quoted)."""
    tokens, i = [], 0
    while i < len(line):
        if line[i] in " \t":
            i += 1
        elif line[i] == '"':
            value, j = [], i + 1
            while True:
                if j >= len(line):
                    raise DescriptionError(f"{where}: the quoted text has no closing quote")
                if line[j] == '"':
                    if line[j + 1:j + 2] == '"':
                        value.append('"')
                        j += 2
                        continue
                    break
                value.append(line[j])
                j += 1
            tokens.append(("".join(value), True))
            i = j + 1
        else:
            j = i
            while j < len(line) and line[j] not in " \t":
                j += 1
            tokens.append((line[i:j], False))
            i = j
    return tokens


def read_names(text, path):
    """The names of a description: (window class, caption, controls,
    handlers, texts); controls as [name, kind, id, line], handlers as
    (name, kind), texts as names, each list in the order of the header."""
    if text.startswith("\ufeff"):
        text = text[1:]
    window_class, caption = None, None
    controls, handlers, texts = [], {}, []
    for number, line in enumerate(text.split("\n"), start=1):
        where = f"{path}:{number}"
        line = line.rstrip("\r")
        if not line.strip() or line.lstrip(" \t").startswith("#"):
            continue
        tokens = tokenise(line, where)
        keyword = tokens[0][0]
        values = [t for t, _ in tokens[1:]]

        def need(count):
            if len(values) != count:
                raise DescriptionError(f'{where}: "{keyword}" takes {count} value(s)')

        def identifier(name, what):
            if not IDENTIFIER.match(name):
                raise DescriptionError(f'{where}: {what} "{name}" is not a C++ identifier')
            return name

        if keyword == "form":
            need(1)
            window_class = values[0]
        elif keyword == "caption" and not controls:
            need(1)
            caption = values[0]
        elif keyword == "control":
            need(2)
            name = identifier(values[0], "control")
            if any(c[0] == name for c in controls):
                raise DescriptionError(f'{where}: a second control "{name}"')
            controls.append([name, identifier(values[1], f'the kind of "{name}"'), None, number])
        elif keyword == "id" and controls:
            need(1)
            control = controls[-1]
            if control[2] is not None:
                raise DescriptionError(f'{where}: control "{control[0]}" has a second "id"')
            if not re.fullmatch(r"[0-9]+", values[0]) or not LOWEST_ID <= int(values[0]) <= HIGHEST_ID:
                raise DescriptionError(f'{where}: the id of "{control[0]}" is not a whole number '
                                       f"from {LOWEST_ID} to {HIGHEST_ID}")
            control[2] = int(values[0])
        elif keyword == "text" and controls and not tokens[1][1] and values[0].startswith("$"):
            name = identifier(values[0][1:], "the text")
            if name not in texts:
                texts.append(name)
        elif keyword == "on" and controls:
            need(2)
            event, handler = values
            if event not in EVENT_KINDS:
                raise DescriptionError(f'{where}: "{event}" is not an event (click, change, keypress)')
            identifier(handler, "the handler")
            kind = EVENT_KINDS[event]
            if handlers.setdefault(handler, kind) != kind:
                raise DescriptionError(f'{where}: handler "{handler}" is bound to events of two kinds '
                                       f"({handlers[handler]} and {kind})")
    if window_class is None or caption is None:
        raise DescriptionError(f'{path}: the description has no "form" or no "caption"')
    for name, _, control_id, number in controls:
        if control_id is None:
            raise DescriptionError(f'{path}:{number}: control "{name}" has no "id"')
    for a in controls:
        for b in controls:
            if a is not b and a[2] == b[2] and a[3] < b[3]:
                raise DescriptionError(f'{path}:{b[3]}: control "{b[0]}" has the id {b[2]} of "{a[0]}"')
    controls.sort(key=lambda c: c[2])
    return window_class, caption, controls, list(handlers.items()), texts


def wide_literal(text):
    """A C++ wide string literal of text: ASCII as itself, the rest by
    universal character name, so the header is plain ASCII."""
    out = []
    for c in text:
        if c in '"\\?':
            out.append("\\" + c)
        elif " " <= c <= "~":
            out.append(c)
        elif ord(c) <= 0xFFFF:
            out.append(f"\\u{ord(c):04X}")
        else:
            out.append(f"\\U{ord(c):08X}")
    return 'L"' + "".join(out) + '"'


def x_macro(name, entries):
    lines = [f"#define {name}(X)"] + [f"    X({entry})" for entry in entries]
    return " \\\n".join(lines) + "\n"


def header(description_path, prefix, names):
    window_class, caption, controls, handlers, texts = names
    upper = prefix.upper()
    lower = prefix.lower()
    return f"""\
// Generated by tools/gen_form_names.py from {description_path}: do not edit.
// The names by which the window description and its form class meet.
// clang-format off
#pragma once

#include <array>
#include <string_view>

#define {upper}_WINDOW_CLASS {wide_literal(window_class)}
#define {upper}_CAPTION {wide_literal(caption)}

// X(name, kind, dialog ID), by dialog ID: the form class's order of fields.
{x_macro(f"{upper}_CONTROLS", [f"{n}, {k}, {i}" for n, k, i, _ in controls])}
// X(name, Notify|KeyPress), in the order first named.
{x_macro(f"{upper}_HANDLERS", [f"{n}, {k}" for n, k in handlers])}
// X(name) of each "$name" text, in the order first named.
{x_macro(f"{upper}_TEXTS", texts)}
struct {prefix}Control {{
    std::string_view name;  // the field of the form class and the description's control
    std::string_view kind;  // the description's kind
    int id;                 // the dialog ID (GetDlgCtrlID)
}};

enum class HandlerKind {{
    Notify,    // "on click", "on change": void (Control& sender)
    KeyPress,  // "on keypress": void (Control& sender, char16_t& key)
}};

struct {prefix}Handler {{
    std::string_view name;  // the member function of the form class
    HandlerKind kind;
}};

// The lists above as data and as constants.
// (std::array: a list may be empty.)
inline constexpr std::array<{prefix}Control, {len(controls)}> {prefix}Controls{{{{
#define {upper}_CONTROL_ENTRY(name, kind, id) {{#name, #kind, id}},
    {upper}_CONTROLS({upper}_CONTROL_ENTRY)
#undef {upper}_CONTROL_ENTRY
}}}};

inline constexpr std::array<{prefix}Handler, {len(handlers)}> {prefix}Handlers{{{{
#define {upper}_HANDLER_ENTRY(name, kind) {{#name, HandlerKind::kind}},
    {upper}_HANDLERS({upper}_HANDLER_ENTRY)
#undef {upper}_HANDLER_ENTRY
}}}};

inline constexpr std::array<std::string_view, {len(texts)}> {prefix}Texts{{{{
#define {upper}_TEXT_ENTRY(name) #name,
    {upper}_TEXTS({upper}_TEXT_ENTRY)
#undef {upper}_TEXT_ENTRY
}}}};

// The dialog ID of each control by its name: {lower}_id::{controls[0][0] if controls else "name"}.
namespace {lower}_id {{
#define {upper}_ID_CONSTANT(name, kind, id) inline constexpr int name = id;
{upper}_CONTROLS({upper}_ID_CONSTANT)
#undef {upper}_ID_CONSTANT
}}  // namespace {lower}_id
"""


def main():
    parser = argparse.ArgumentParser(description="Write the names header of a window description.")
    parser.add_argument("--description", required=True, help="the description (uMain/TFORM1.txt)")
    parser.add_argument("--shown-as", help="the description's path as the header names it")
    parser.add_argument("--prefix", required=True, help="the prefix of the header's names (Form1)")
    parser.add_argument("--output", required=True, help="the header to write")
    args = parser.parse_args()
    if not IDENTIFIER.match(args.prefix):
        parser.error(f"the prefix {args.prefix} is not a C++ identifier")
    shown = args.shown_as or args.description
    with open(args.description, encoding="utf-8", newline="") as file:
        text = file.read()
    try:
        names = read_names(text, shown)
    except DescriptionError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output, "w", encoding="ascii", newline="\n") as file:
        file.write(header(shown, args.prefix, names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
