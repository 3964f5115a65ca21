#!/usr/bin/env python3
"""An independent model of the field reader in exact arithmetic: every
Extended operation is the exact result rounded to a 64-bit significand, ties
to even, with denormals below 2^-16382 and the overflow fault above the
largest Extended.  It models the grammar too: where reading stops and the
value left behind.

Prints the outcome of the texts given on the command line (taken as they
are, not unescaped), for the test tables:

    tools/reference_reader.py 3.14159265358979323846 1e-4940 1e5x

Checks a vector file (docs/vectors.md): prints every case whose outcome
differs from the model's (text, expected, got) and a summary line; the exit
code is 1 on any disagreement or malformed line:

    tools/reference_reader.py --check tests/vectors/reader.tsv
"""
import re
import sys
from collections import Counter
from fractions import Fraction

MAX_EXP = 16383
MIN_EXP = -16382
LARGEST = Fraction((1 << 64) - 1) * Fraction(2) ** (MAX_EXP - 63)
SCALE_LIMIT = 5120

# Rounding events met while digits accumulate, for the summary of --check:
# a vector file that never meets a tie does not test ties to even.
EVENTS = Counter()


class Overflow(Exception):
    pass


def round_half_even(q):
    n, r = divmod(q.numerator, q.denominator)
    twice = 2 * r
    if twice > q.denominator or (twice == q.denominator and n & 1):
        n += 1
    return n


def to_extended(x):
    """x rounded to the nearest Extended (x >= 0); raises Overflow."""
    if x == 0:
        return Fraction(0)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    e = max(e, MIN_EXP)  # denormals share the smallest normal's quantum
    quantum = Fraction(2) ** (e - 63)
    result = round_half_even(x / quantum) * quantum
    if result > LARGEST:
        raise Overflow()
    return result


# The digit loop works on integers: V = m * 2^k with m below 2^64, which is
# what every Extended at or above 1 with no fraction bits is.  Integers keep
# 4,000-digit texts fast; the rounding is the same as to_extended's.


def round_integer(x, k, step):
    """x * 2^k (x >= 0 an integer) rounded to a 64-bit significand, as (m, k)."""
    drop = x.bit_length() - 64
    if drop <= 0:
        return x, k
    m = x >> drop
    rest = x - (m << drop)
    half = 1 << (drop - 1)
    if rest == half:
        EVENTS[f"ties in {step}"] += 1
    if rest > half or (rest == half and m & 1):
        if rest == half:
            EVENTS[f"ties in {step} rounded up"] += 1
        m += 1
        if m == 1 << 64:
            EVENTS[f"carries to a new power of two in {step}"] += 1
            m >>= 1
            drop += 1
    k += drop
    if m.bit_length() + k > MAX_EXP + 1:
        raise Overflow()
    return m, k


def accumulate(v, digit):
    """V * 10 + d, each operation rounded."""
    m, k = round_integer(v[0] * 10, v[1], "V*10")
    if k >= 64:
        # d < 10 is less than half of 2^k, the unit of V: V stays.
        return m, k
    return round_integer((m << k) + digit, 0, "+d")


def nearest_power(k):
    return to_extended(Fraction(10) ** k)


SMALL = [nearest_power(i) for i in range(32)]
MEDIUM = [nearest_power(32 * j) for j in range(16)]
LARGE = [nearest_power(512 * k) for k in range(10)]


def scale(v, s):
    if s == 0:
        return v
    if s >= SCALE_LIMIT:
        return v if v == 0 else float("inf")
    if s <= -SCALE_LIMIT:
        return Fraction(0)
    n = abs(s)
    for factor in (SMALL[n % 32], MEDIUM[(n // 32) % 16], LARGE[n // 512]):
        v = to_extended(v * factor if s > 0 else v / factor)
    return v


def is_digit(unit):
    return 0x30 <= unit <= 0x39


def read(units):
    """The outcome of reading a text of UTF-16 code units:
    ("value", value, negative), ("stop", position, value) or ("overflow",).
    Values are Fractions (or float infinity), never negative."""
    if 0 in units:
        units = units[: units.index(0)]
    n = len(units)
    i = 0
    while i < n and units[i] == 0x20:
        i += 1
    negative = False
    if i < n and units[i] in (0x2B, 0x2D):
        negative = units[i] == 0x2D
        i += 1
    v = (0, 0)
    fraction_digits = 0
    point = False
    start = i
    try:
        while i < n and (is_digit(units[i]) or (units[i] == 0x2E and not point)):
            if units[i] == 0x2E:
                point = True
            else:
                v = accumulate(v, units[i] - 0x30)
                fraction_digits += point
            i += 1
    except Overflow:
        return ("overflow",)
    digits = Fraction(v[0] << v[1])
    exponent = 0
    if i == start and (i == n or units[i] not in (0x45, 0x65)):
        return ("stop", i + 1, digits)  # no digits, no point, no exponent
    if i < n and units[i] in (0x45, 0x65):
        i += 1
        exponent_sign = 1
        if i < n and units[i] in (0x2B, 0x2D):
            exponent_sign = -1 if units[i] == 0x2D else 1
            i += 1
        exponent_start = i
        while i < n and is_digit(units[i]):
            exponent = exponent * 10 + units[i] - 0x30
            i += 1
        if i == exponent_start:
            return ("stop", i + 1, digits)
        exponent *= exponent_sign
    if i < n:
        return ("stop", i + 1, digits)
    try:
        return ("value", scale(digits, exponent - fraction_digits), negative)
    except Overflow:
        return ("overflow",)


def bits(value, negative):
    sign = 0x8000 if negative else 0
    if value == float("inf"):
        return sign | 0x7FFF, 1 << 63
    if value == 0:
        return sign, 0
    e = value.numerator.bit_length() - value.denominator.bit_length()
    if Fraction(2) ** e > value:
        e -= 1
    if e < MIN_EXP:
        return sign, int(value / Fraction(2) ** (MIN_EXP - 63))
    return sign | (e + MAX_EXP), int(value / Fraction(2) ** (e - 63))


def bits_text(value, negative=False):
    se, sig = bits(value, negative)
    return f"{se:04X}:{sig:016X}"


def outcome_text(outcome):
    if outcome[0] == "value":
        return "value " + bits_text(outcome[1], outcome[2])
    if outcome[0] == "stop":
        return f"stop {outcome[1]} " + bits_text(outcome[2])
    return "overflow"


# The text form of docs/vectors.md: printable ASCII stands for itself, and
# \\, \t and \uXXXX stand for a backslash, a tab and any code unit.
ESCAPE = re.compile(r"\\(?:(\\)|(t)|u([0-9A-Fa-f]{4}))")
BITS = r"[0-9A-F]{4}:[0-9A-F]{16}"
OUTCOME = re.compile(rf"value {BITS}|stop [1-9][0-9]* {BITS}|overflow")


def unescape(field):
    """The code units of an escaped text, or None when it is malformed."""
    units = []
    i = 0
    while i < len(field):
        c = field[i]
        if c == "\\":
            match = ESCAPE.match(field, i)
            if not match:
                return None
            if match.group(1):
                units.append(0x5C)
            elif match.group(2):
                units.append(0x09)
            else:
                units.append(int(match.group(3), 16))
            i = match.end()
        elif " " <= c <= "~":
            units.append(ord(c))
            i += 1
        else:
            return None
    return units


def check(path):
    cases = 0
    findings = 0
    with open(path, encoding="utf-8", newline="\n") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n").removesuffix("\r")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            units = unescape(fields[0]) if len(fields) == 2 else None
            if units is None or not OUTCOME.fullmatch(fields[1]):
                print(f"{path}:{number}: malformed line: {line[:80]}")
                findings += 1
                continue
            cases += 1
            got = outcome_text(read(units))
            if got != fields[1]:
                text = fields[0] if len(fields[0]) <= 80 else f"{fields[0][:60]}... ({len(units)} units)"
                print(f"{path}:{number}: {text}\n    expected {fields[1]}\n    got      {got}")
                findings += 1
    events = ", ".join(f"{count} {name}" for name, count in sorted(EVENTS.items()))
    print(f"{path}: {cases} cases, {findings} disagreements or malformed lines; {events or 'no rounding ties'}")
    return 1 if findings or cases == 0 else 0


def main(argv):
    if argv[:1] == ["--check"]:
        if len(argv) != 2:
            print("usage: reference_reader.py --check FILE | TEXT...", file=sys.stderr)
            return 2
        return check(argv[1])
    for text in argv:
        units = memoryview(text.encode("utf-16-le", "surrogatepass")).cast("H").tolist()
        outcome = read(units)
        if outcome[0] == "value":
            print(f"{text}: {bits_text(outcome[1], outcome[2])}")
        else:
            print(f"{text}: {outcome_text(outcome)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
