#!/usr/bin/env python3
"""Turns one benchmark run into a table and a plot.

Usage: report.py RESULTS_FOLDER [PLOT.png]

RESULTS_FOLDER holds the Google Benchmark JSON files of parse_bench (with
its real files and varied texts by form, tabled by form_table),
format_bench and calculation_bench, and instructions.txt with one line
"case passes inputs collected_instructions" per callgrind run. Times are the
median CPU time of the repetitions of a whole pass over a corpus, divided by
its items; ratios are ours/peer (below 1, ours is faster), every peer measured
in the same run on the same corpus. The plot (parse time against text length, log-log)
is drawn with ImageMagick's `convert`.

When the folder also holds the Windows program's figures, they follow:
startup.txt with one line "PROGRAM-ARCH key=value..." per run of startup_probe
(PROGRAM is floor or accuracy, in alternation; ARCH is i686, the shipped
build, or x86_64, its native stand-in where the kernel runs no 32-bit code),
and windows_size.txt with
"built BYTES", "stripped BYTES" and one "import DLL" line per imported DLL.
"""
import collections
import json
import math
import os
import statistics
import subprocess
import sys

LONG_LENGTHS = [20, 100, 1000, 4000]  # significant digits


def medians(folder):
    """run name -> (median cpu ns per iteration, counters, cv of cpu time)."""
    runs = {}
    for name in ("parse_bench", "format_bench", "calculation_bench"):
        with open(os.path.join(folder, name + ".json")) as f:
            report = json.load(f)
        for b in report["benchmarks"]:
            if b.get("error_occurred"):
                sys.exit("%s: %s" % (b["name"], b.get("error_message")))
            if b.get("run_type") != "aggregate":
                continue
            entry = runs.setdefault(b["run_name"], {})
            entry[b["aggregate_name"]] = b
    return {name: (a["median"]["cpu_time"], a["median"], a["cv"]["cpu_time"]) for name, a in runs.items()}


def instructions(folder):
    """case -> instructions per call."""
    counts = {}
    with open(os.path.join(folder, "instructions.txt")) as f:
        for line in f:
            case, passes, inputs, total = line.split()
            counts[case] = int(total) / (int(passes) * int(inputs))
    return counts


# Times in ns per call (a text, a value, a press), each the time of a whole
# pass over the corpus divided by its items; chars per text or None;
# instructions per call; cv is the largest coefficient of variation of the
# CPU times over the repetitions. peers: list of (name, ns, instructions).
Row = collections.namedtuple("Row", "what per items ours peers chars ours_instr cv")


def rows(times, counts):
    def row(what, per, ours, per_key, ours_case=None, peers=()):
        ours_ns, counters, cv = times[ours]
        n = counters[per_key]
        listed = []
        for name, run, case in peers:
            listed.append((name, times[run][0] / n, counts.get(case)))
            cv = max(cv, times[run][2])
        return Row(what, per, n, ours_ns / n, listed,
                   counters["chars"] / n if "chars" in counters else None, counts.get(ours_case), cv)

    def parse_peers(corpus, long_suffix=""):
        peers = [("strtold", "BM_Parse%s/Strtold%s" % (corpus, long_suffix),
                  "parse-strtold-" + corpus.lower() + long_suffix.replace("/", "-"))]
        if not long_suffix:
            peers.append(("fast_float", "BM_Parse%s/FastFloat" % corpus, "parse-fastfloat-" + corpus.lower()))
        return peers

    out = [row("parse, field texts", "text", "BM_ParseField/Ours", "texts", "parse-ours-field", parse_peers("Field")),
           row("parse, varied numeric strings", "text", "BM_ParseVaried/Ours", "texts", "parse-ours-varied",
               parse_peers("Varied"))]
    for n in LONG_LENGTHS:
        out.append(row("parse, %s significant digits" % "{:,}".format(n), "text", "BM_ParseLong/Ours/%d" % n, "texts",
                       "parse-ours-long-%d" % n, [("strtold", "BM_ParseLong/Strtold/%d" % n,
                                                   "parse-strtold-long-%d" % n)]))
    out.append(row("picture, result values", "value", "BM_Format_Ours", "values", "format-ours",
                   [("snprintf %.4Lf", "BM_Format_Snprintf", "format-snprintf"),
                    ("{fmt} {:.4f}", "BM_Format_Fmt", "format-fmt")]))
    out.append(row("one press (2 reads, 3 ops, 2 result fields: read back, compare, picture)", "press", "BM_Press", "presses", "press"))
    out.append(row("checked Multiply, inexact product", "op", "BM_CheckedMultiply/inexact:1", "ops"))
    out.append(row("checked Multiply, exact product", "op", "BM_CheckedMultiply/inexact:0", "ops"))
    out.append(row("plain x87 multiply (unchecked)", "op", "BM_PlainMultiply", "ops"))
    return out


def number(x, digits=0):
    return "–" if x is None else "{:,.{}f}".format(x, digits)


def table(all_rows):
    """Each peer on its own line under ours: ratio = ours/peer time (below 1: ours is faster)."""
    lines = ["| case | items | ours ns | peer | peer ns | ours/peer time | ours ns/char | ours instr | peer instr | cv |",
             "|---|--:|--:|---|--:|--:|--:|--:|--:|--:|"]
    for r in all_rows:
        first = "| %s (per %s) | %s | %s " % (r.what, r.per, number(r.items), number(r.ours, 1))
        tail = "| %s | %s " % (number(r.ours / r.chars if r.chars else None, 2), number(r.ours_instr))
        if not r.peers:
            lines.append(first + "| – | – | – " + tail + "| – | %.0f%% |" % (100 * r.cv))
        for i, (name, ns, instr) in enumerate(r.peers):
            lead = first if i == 0 else "| | | "
            lines.append(lead + "| %s | %s | %s " % (name, number(ns, 1), number(r.ours / ns, 2))
                         + (tail if i == 0 else "| | ") + "| %s | %s |" % (
                             number(instr), "%.0f%%" % (100 * r.cv) if i == 0 else ""))
    return "\n".join(lines)


def verdict(ok):
    return "met" if ok else "MISSED"


def targets(all_rows):
    by = {r.what: r for r in all_rows}

    def ratio(what, peer):
        r = by[what]
        return r.ours / dict((name, ns) for name, ns, _ in r.peers)[peer]

    out = []
    ff, st = ratio("parse, field texts", "fast_float"), ratio("parse, field texts", "strtold")
    out.append("- parse, field texts: ours/fast_float %.2f (at most 1.5: %s), strtold %.2fx slower than ours "
               "(at least 2x: %s)" % (ff, verdict(ff <= 1.5), 1 / st, verdict(1 / st >= 2)))
    ff, st = ratio("parse, varied numeric strings", "fast_float"), ratio("parse, varied numeric strings", "strtold")
    out.append("- parse, varied numeric strings (no target of their own; by form below): ours/fast_float %.2f, "
               "strtold %.2fx slower than ours" % (ff, 1 / st))
    longs = ["{:,}: {:.2f}x".format(n, 1 / ratio("parse, %s significant digits" % "{:,}".format(n), "strtold"))
             for n in LONG_LENGTHS]
    out.append("- long texts against strtold (no target): %s" % ", ".join(longs))
    fm, sn = ratio("picture, result values", "{fmt} {:.4f}"), ratio("picture, result values", "snprintf %.4Lf")
    out.append("- picture at least 2x {fmt} and 5x snprintf: %.2fx and %.2fx, %s"
               % (1 / fm, 1 / sn, verdict(1 / fm >= 2 and 1 / sn >= 5)))
    press = by["one press (2 reads, 3 ops, 2 result fields: read back, compare, picture)"].ours
    out.append("- one press under 150 ns: %.0f ns, %s" % (press, verdict(press < 150)))
    return "\n".join(out)


# DLLs that every Windows 10 installation has in its system folder.
SYSTEM_DLLS = {"advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
               "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "uxtheme.dll",
               "version.dll", "winmm.dll", "ws2_32.dll"}
SIZE_LIMIT = 1024 * 1024
# key in startup.txt, what it is, decimals shown
STARTUP_FIGURES = [("startup_ms", "start-up to shown and idle, ms", 0),
                   ("created_ms", "of which inside CreateProcessW, ms", 0),
                   ("after_ms", "of which after CreateProcessW returned, ms", 0),
                   ("cpu_ms", "processor time of the program's process until then, ms", 0),
                   ("peak_working_set_kib", "peak working set, KiB", 0),
                   ("peak_pagefile_kib", "peak pagefile usage, KiB", 0),
                   ("close_ms", "WM_CLOSE to exit, ms", 1),
                   ("wall_s", "whole `wine startup_probe.exe PROGRAM`, s", 1)]


def startup_runs(folder):
    """architecture -> program -> list of runs, each a dict figure -> value,
    in the order run."""
    runs = collections.defaultdict(lambda: collections.defaultdict(list))
    # Only "\n" ends a line: a "\r" that a Windows program printed before its
    # own "\n" may stand inside a line.
    with open(os.path.join(folder, "startup.txt"), newline="\n") as f:
        for line in f:
            name, *pairs = line.split()
            program, architecture = name.split("-")
            run = {k: float(v) for k, v in (pair.split("=") for pair in pairs)}
            run["after_ms"] = run["startup_ms"] - run["created_ms"]
            runs[architecture][program].append(run)
    return runs


ARCHITECTURES = {"i686": "the shipped 32-bit build", "x86_64": "the 64-bit stand-in, run without an emulator"}


def startup_table(runs, architecture):
    """Medians of each program, and Accuracy's figure over the floor's, run by
    run (each Accuracy run against the floor run just before it)."""
    floor, ours = runs["floor"], runs["accuracy"]
    lines = ["%s, %d runs of each, alternating:" % (ARCHITECTURES[architecture], min(len(floor), len(ours))),
             "",
             "| figure | floor | Accuracy.exe | Accuracy/floor, median of the runs' ratios (min to max) |",
             "|---|--:|--:|--:|"]
    ratios = {}
    for key, what, digits in STARTUP_FIGURES:
        pairs = [b[key] / a[key] for a, b in zip(floor, ours)]
        ratios[key] = statistics.median(pairs)
        lines.append("| %s | %s | %s | %.3f (%.3f to %.3f) |" % (
            what, number(statistics.median(r[key] for r in floor), digits),
            number(statistics.median(r[key] for r in ours), digits), ratios[key], min(pairs), max(pairs)))
    return "\n".join(lines), ratios


def size_figures(folder):
    sizes, imports = {}, []
    with open(os.path.join(folder, "windows_size.txt")) as f:
        for line in f:
            key, value = line.split()
            if key == "import":
                imports.append(value)
            else:
                sizes[key] = int(value)
    return sizes, imports


# figure, its limit as a ratio to the floor, what it is
STARTUP_TARGETS = [("startup_ms", 1.10, "start-up"), ("peak_working_set_kib", 1.10, "peak working set"),
                   ("peak_pagefile_kib", 1.10, "peak pagefile usage"), ("close_ms", 1.5, "WM_CLOSE to exit")]


def startup_targets(ratios, architecture):
    return "\n".join("- %s at most %.2fx the floor's (%s): %.3fx, %s" % (
        what, limit, architecture, ratios[key], verdict(ratios[key] <= limit)) for key, limit, what in STARTUP_TARGETS)


def windows_targets(sizes, imports):
    foreign = [dll for dll in imports if dll.lower() not in SYSTEM_DLLS]
    return "\n".join([
        "- Accuracy.exe at most 1 MiB stripped: %s bytes (%s as built), %s" % (
            number(sizes["stripped"]), number(sizes["built"]), verdict(sizes["stripped"] <= SIZE_LIMIT)),
        "- system DLLs only: %s, %s" % (", ".join(imports),
                                        "met" if not foreign else "MISSED (" + ", ".join(foreign) + ")"),
    ])


def plot(all_rows, path):
    """Parse time per text against length, both axes logarithmic, drawn by `convert` from MVG primitives."""
    long_rows = all_rows[2:2 + len(LONG_LENGTHS)]
    ours = [r.ours for r in long_rows]
    peer = [r.peers[0][1] for r in long_rows]
    width, height, left, right, top, bottom = 720, 480, 90, 30, 50, 70
    x0, x1 = 1.2, 3.7  # log10 of length
    low = math.floor(math.log10(min(ours + peer)))
    high = math.ceil(math.log10(max(ours + peer)))

    def px(length):
        return round(left + (math.log10(length) - x0) / (x1 - x0) * (width - left - right))

    def py(ns):
        return round(height - bottom - (math.log10(ns) - low) / (high - low) * (height - top - bottom))

    mvg = ["viewbox 0 0 %d %d" % (width, height), "font DejaVu-Sans", "font-size 14", "stroke-width 1"]
    for e in range(low, high + 1):
        y = py(10 ** e)
        mvg += ["stroke '#dddddd' line %d,%d %d,%d" % (left, y, width - right, y),
                "stroke none fill black text %d,%d '10^%d ns'" % (left - 70, y + 5, e)]
    for n in LONG_LENGTHS:
        x = px(n)
        mvg += ["stroke '#dddddd' line %d,%d %d,%d" % (x, top, x, height - bottom),
                "stroke none fill black text %d,%d '%s'" % (x - 18, height - bottom + 20, "{:,}".format(n))]
    mvg += ["stroke black line %d,%d %d,%d" % (left, height - bottom, width - right, height - bottom),
            "stroke black line %d,%d %d,%d" % (left, top, left, height - bottom),
            "stroke none fill black text %d,%d 'significant digits in the text'" % (width // 2 - 70, height - 20),
            "stroke none fill black font-size 16 text %d,%d 'Parse time per text against length (log-log)'"
            % (left, 30), "font-size 14"]
    for series, colour, name, dy in ((ours, "#c0392b", "ParseDecimalText", 0), (peer, "#2471a3", "strtold", 20)):
        points = " ".join("%d,%d" % (px(n), py(t)) for n, t in zip(LONG_LENGTHS, series))
        mvg.append("stroke '%s' stroke-width 2 fill none polyline %s" % (colour, points))
        for n, t in zip(LONG_LENGTHS, series):
            mvg.append("stroke none fill '%s' circle %d,%d %d,%d" % (colour, px(n), py(t), px(n) + 4, py(t)))
        mvg += ["stroke '%s' stroke-width 2 line %d,%d %d,%d" % (colour, left + 20, top + 15 + dy, left + 50, top + 15 + dy),
                "stroke none fill black text %d,%d '%s'" % (left + 58, top + 20 + dy, name)]
    # Inline: ImageMagick's default security policy refuses "-draw @file".
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "xc:white", "-draw", "\n".join(mvg), path],
                   check=True)


def form_table(times):
    """The real files and the varied texts by form (parse_bench's
    BM_ParseReal/FILE/FORM/WHO and BM_ParseVariedForm/FORM/WHO): ns per text,
    the ratios, and the targets by form."""
    groups = collections.OrderedDict()
    for name in sorted(times):
        parts = name.split("/")
        if parts[0] == "BM_ParseReal" and len(parts) == 4:
            corpus, form, who = parts[1], parts[2], parts[3]
        elif parts[0] == "BM_ParseVariedForm" and len(parts) == 3:
            corpus, form, who = "varied (made)", parts[1], parts[2]
        else:
            continue
        groups.setdefault((corpus, form), {})[who] = times[name]
    if not groups:
        return ""
    out = ["| corpus | form | texts | ours ns | strtold ns | fast_float ns | strtold/ours | ours/fast_float |",
           "|---|---|--:|--:|--:|--:|--:|--:|"]
    slower, under2, whole = [], [], []
    for (corpus, form), by in groups.items():
        if not all(who in by for who in ("Ours", "Strtold", "FastFloat")):
            continue
        n = by["Ours"][1]["texts"]
        ours, st, ff = (by[who][0] / n for who in ("Ours", "Strtold", "FastFloat"))
        out.append("| %s | %s | %s | %.1f | %.1f | %.1f | %.2fx | %.2f |"
                   % (corpus, form, "{:,}".format(int(n)), ours, st, ff, st / ours, ours / ff))
        if st / ours < 1:
            slower.append("%s %s" % (corpus, form))
        if st / ours < 2:
            under2.append("%s %s (%.2fx)" % (corpus, form, st / ours))
        if form == "all":
            whole.append((corpus, ours / ff))

    def verdict(bad):
        return "met" if not bad else "MISSED: " + ", ".join(bad)

    out.append("")
    out.append("- no form slower than strtold: " + verdict(slower))
    out.append("- every form (of 40 texts or more) at least 2x strtold: " + verdict(under2))
    out.append("- each real file whole at most 2x fast_float: " + ", ".join("%s %.2f" % w for w in whole) + "; "
               + verdict(["%s %.2f" % w for w in whole if w[1] > 2]))
    return "\n".join(out)


def main():
    folder = sys.argv[1]
    core = os.path.exists(os.path.join(folder, "parse_bench.json"))
    if core:
        times = medians(folder)
        all_rows = rows(times, instructions(folder))
        print(table(all_rows))
        print()
        print(targets(all_rows))
        forms = form_table(times)
        if forms:
            print()
            print(forms)
    if os.path.exists(os.path.join(folder, "startup.txt")):
        for architecture, runs in startup_runs(folder).items():
            text, ratios = startup_table(runs, architecture)
            print()
            print(text)
            print()
            print(startup_targets(ratios, architecture))
        sizes, imports = size_figures(folder)
        print()
        print(windows_targets(sizes, imports))
    if core and len(sys.argv) > 2:
        plot(all_rows, sys.argv[2])
        print("\nplot: " + sys.argv[2])


if __name__ == "__main__":
    main()
