// v * 10^k rounded once in integers, as the x87 unit rounds it: the fast
// form of ScaleByPowerOfTen(v, k) for |k| <= Limit (27), used by the
// picture.
//
// Requires v > 0 and |k| <= 27 (asserted in debug builds). The answer is
// significand * 2^exponent, the significand's top bit set, rounded to
// nearest, ties to even. Where 10^|k| is exact (|k| <= 27, five_powers.h)
// ScaleByPowerOfTen(v, k) is one x87 operation on exact operands, so under a
// word that rounds to nearest with a 64-bit significand (the caller's check)
// it gives these bits. The result of any v and k lies far inside the normal
// range: no overflow, no underflow.
//
//   Scale(25, -1)  -> true, 0xA000000000000000 * 2^-62  (2.5)
//   Scale(3, 2)    -> true, 0x9600000000000000 * 2^-55  (300)
//   Scale(1, -1)   -> true, 0xCCCCCCCCCCCCCCCD * 2^-67  (0.1, rounded up)
//
// False only where the reciprocal of 5^|k| cannot decide the rounding (a
// quotient with 62 equal bits below the rounding bit, next to never); the
// caller then takes ScaleByPowerOfTen.
#pragma once

#include <cassert>
#include <cstdint>

#include "numtext/core/five_powers.h"
#include "numtext/core/wide_integer.h"

namespace exact_scaling {

inline bool Scale(std::uint64_t v, int k, std::uint64_t& significand, int& exponent) {
    assert(v != 0 && k >= -Limit && k <= Limit);
    if (k >= 0) {
        const Wide p = MultiplyWide(v, FivePowers.entry[k].power);
        if (p.high == 0) {
            const int z = __builtin_clzll(p.low);
            significand = p.low << z;
            exponent = k - z;
            return true;
        }
        // The product has fewer than 127 bits: 1 to 63 of them are dropped.
        int dropped;
        significand = RoundToTop64(p, dropped);
        exponent = k + dropped;
        return true;
    }

    const int n = -k;
    const FivePower& f = FivePowers.entry[n];
    // An exact quotient v / 5^n is an integer: the value is it times 2^-n.
    // Otherwise v / 5^n has endless binary digits: no tie, the rounding bit
    // decides. v' * reciprocal falls short of v' * 2^shift / 5^n by less
    // than 2^64; that shortfall can reach the rounding bit only through a run
    // of ones just below it. Both are worked out and one chosen: which one
    // applies depends on the digits, which no branch predicts.
    const std::uint64_t quotient = v * f.inverse;
    const bool exact = quotient <= f.largestQuotient;
    const int zq = __builtin_clzll(quotient | 1);

    const int z = __builtin_clzll(v);
    const std::uint64_t normal = v << z;
    const Wide low = MultiplyWide(normal, f.reciprocal.low);
    const Wide high = MultiplyWide(normal, f.reciprocal.high);
    const std::uint64_t p1 = low.high + high.low;
    const std::uint64_t p2 = high.high + (p1 < low.high ? 1 : 0);
    // The product's highest bit is 191 or 190: shift by one in the latter case.
    const auto top = static_cast<unsigned>(p2 >> 63);
    const std::uint64_t below = top ? p1 : p1 << 1;  // the bits after the 64 kept
    std::uint64_t s = top ? p2 : (p2 << 1) | (p1 >> 63);
    if (!exact && (below & 0x7FFFFFFFFFFFFFFFull) == 0x7FFFFFFFFFFFFFFFull) return false;
    int e = 190 + static_cast<int>(top) - 63 - f.shift - z - n;
    s += below >> 63;
    if (s == 0) {
        s = std::uint64_t{1} << 63;
        ++e;
    }
    significand = exact ? quotient << zq : s;
    exponent = exact ? -n - zq : e;
    return true;
}

}  // namespace exact_scaling
