#!/usr/bin/env python3
"""An independent model of the field reader in exact rational arithmetic:
every Extended operation is the exact result rounded to a 64-bit
significand, ties to even, with denormals below 2^-16382.  Prints the
expected bits of the texts given on the command line, for the test tables.

    tools/reference_reader.py 3.14159265358979323846 1e-4940
"""
import sys
from fractions import Fraction

MAX_EXP = 16383
MIN_EXP = -16382
LARGEST = Fraction((1 << 64) - 1) * Fraction(2) ** (MAX_EXP - 63)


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


def nearest_power(k):
    return to_extended(Fraction(10) ** k)


SMALL = [nearest_power(i) for i in range(32)]
MEDIUM = [nearest_power(32 * j) for j in range(16)]
LARGE = [nearest_power(512 * k) for k in range(10)]


def scale(v, s):
    if s == 0:
        return v
    if s >= 5120:
        return v if v == 0 else float("inf")
    if s <= -5120:
        return Fraction(0)
    n = abs(s)
    for factor in (SMALL[n % 32], MEDIUM[(n // 32) % 16], LARGE[n // 512]):
        v = to_extended(v * factor if s > 0 else v / factor)
    return v


def read(text):
    """(value, negative) for a text the grammar accepts."""
    t = text.lstrip(" ")
    negative = t.startswith("-")
    t = t.lstrip("+-")
    mantissa, _, exponent = t.replace("E", "e").partition("e")
    whole, _, fraction = mantissa.partition(".")
    v = Fraction(0)
    for d in whole + fraction:
        v = to_extended(to_extended(v * 10) + int(d))
    return scale(v, int(exponent or 0) - len(fraction)), negative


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


if __name__ == "__main__":
    for text in sys.argv[1:]:
        try:
            se, sig = bits(*read(text))
            print(f"{text}: {se:04X}:{sig:016X}")
        except Overflow:
            print(f"{text}: overflow")
