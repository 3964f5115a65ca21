#!/usr/bin/env python3
"""Writes the benchmarks' copies of public number files (see README.md).

Usage: sample.py SOURCE OUTPUT EVERY [COLUMN]

Keeps every EVERY-th line of SOURCE (the first, then each EVERY-th after it:
the same lines on every run), the text from character COLUMN on (0 for a file
of bare numbers, 31 for the parse-number-fxx-test-data files), and only the
texts that every reader of the benchmark accepts whole: the reader's grammar
with at least one digit before the exponent, no leading '+' (fast_float
refuses it), at most 40 characters, and a value inside the Extended range.
"""
import re
import sys
from decimal import Context, Decimal, InvalidOperation, localcontext

NUMBER = re.compile(r"-?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


def accepted(text):
    if len(text) > 40 or not NUMBER.fullmatch(text):
        return False
    with localcontext(Context(Emax=10**17, Emin=-(10**17))):
        try:
            value = abs(Decimal(text))
        except InvalidOperation:  # an exponent beyond any range
            return False
        return value == 0 or Decimal("1e-4930") < value < Decimal("1e4930")


def main():
    source, output, every = sys.argv[1], sys.argv[2], int(sys.argv[3])
    column = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    with open(source) as f:
        lines = f.read().splitlines()
    kept = [line[column:] for line in lines[::every]]
    with open(output, "w") as f:
        for text in kept:
            if accepted(text):
                f.write(text + "\n")


main()
