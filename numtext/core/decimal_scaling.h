// Scaling by powers of ten, and the x87 steps that integer code may stand in
// for.
//
// ScaleByPowerOfTen is the definition: checked x87 operations by the factors
// of power_tables.h. The rest of this header are integer versions of single
// x87 steps, each exact under one condition, stated where it is declared:
// the word in force rounds to nearest, ties to even, with a 64-bit
// significand and masks the inexact condition (RoundsToNearestWithoutTraps),
// and the step can neither overflow nor underflow. Then the unit's result is
// the exact result rounded once to 64 bits, ties to even, and no fault is
// raised; the integers here round the same exact result the same way, so
// they give the same bits. The callers check the word and the range; debug
// builds assert what can be asserted here.
//
//   ScaleByPowerOfTen(25, -1)              -> 2.5 (one division by 1e1)
//   exact_scaling::Scale(25, -1, s, p)     -> s = 0xA000000000000000, p = -62: 2.5
//   TimesTenRounded(0xFFFFFFFFFFFFFFFF, e) -> 0xA000000000000000, e + 4 (ties to even, carry)
#pragma once

#include <cassert>
#include <cstdint>

#include "app/core/extended.h"

// V * 10^scale with at most three rounded factors, in this order: the small
// table's entry |scale| mod 32, the medium table's (|scale| div 32) mod 16, the
// large table's |scale| div 512; multiplying for a positive scale, dividing
// for a negative one.
//   scale >= 5120: +infinity, or V itself when V is zero
//   scale <= -5120: +0
// An overflowing product raises EOverflow; results below the normal range
// become denormal numbers or zero without a fault.
constexpr std::int32_t ScaleLimit = 5120;  // 32 * 16 * 10: beyond the tables
Extended ScaleByPowerOfTen(Extended value, std::int32_t scale);

// The one step done by the unit itself, unchecked: v * 10^k for |k| <= 22
// and |v| < 2^63. Both operands are exact (an int64 loads exactly; 10^22 is
// 5^22 * 2^22 with 5^22 below 2^53, so a double holds 10^|k|), and the
// result can neither overflow nor underflow: under a word that rounds to
// nearest with a 64-bit significand and masks the inexact condition, that
// one rounding is ScaleByPowerOfTen's one checked factor, bit for bit, and
// no fault. A negative v gives -(|v| * 10^k): rounding to nearest is
// symmetric. (Zero keeps no sign this way: the caller writes -0 itself.)
//   ScaleByExactPower(25, -1)  -> 2.5     (fild, fdiv by 10.0)
//   ScaleByExactPower(-3, 2)   -> -300    (fild, fmul by 100.0)
constexpr int ExactDoublePowers = 22;

// The asm text is laid out one instruction a line, by hand.
// clang-format off
inline Extended ScaleByExactPower(std::int64_t v, int k) {
    static constexpr double Powers[ExactDoublePowers + 1] = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
    };
    assert(k >= -ExactDoublePowers && k <= ExactDoublePowers);
    assert(v > INT64_MIN);
    // "=t": the asm pushes its result, which the compiler then stores.
    Extended result;
    if (k > 0) {
        __asm__("fildll %[v]\n\t"
                "fmull %[power]"
                : "=t"(result)
                : [v] "m"(v), [power] "m"(Powers[k]));
    } else {
        __asm__("fildll %[v]\n\t"
                "fdivl %[power]"
                : "=t"(result)
                : [v] "m"(v), [power] "m"(Powers[-k]));
    }
    return result;
}
// clang-format on

namespace exact_scaling {

// For |k| <= 27, 10^k is 5^k * 2^k with 5^k below 2^63, and the small table's
// 10^|k| is exact: ScaleByPowerOfTen(v, k) is then one x87 operation on an
// exact operand, so it rounds v * 10^k once. Scale rounds it the same way.
constexpr int Limit = 27;

// 64 x 64 -> 128 bits; no __int128 on the 32-bit target.
struct Wide {
    std::uint64_t high, low;
};

constexpr Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ using U128 = unsigned __int128;
    const U128 p = static_cast<U128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32, bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
#endif
}

// high:low rounded to its top 64 bits, to nearest, ties to even; high is
// nonzero and the value has fewer than 128 bits. `dropped` is the number of
// bits dropped, one more when the rounding carries into a new top bit.
inline std::uint64_t RoundToTop64(Wide x, int& dropped) {
    assert(x.high != 0 && (x.high >> 63) == 0);
    dropped = 64 - __builtin_clzll(x.high);
    std::uint64_t s = (x.high << (64 - dropped)) | (x.low >> dropped);
    const std::uint64_t rest = x.low & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    // Up past half, or at half to even: no branch on the digits' whim.
    s += (rest + (s & 1)) > half ? 1 : 0;
    if (s == 0) {
        s = std::uint64_t{1} << 63;
        ++dropped;
    }
    return s;
}

constexpr int BitLength(std::uint64_t x) {
    int n = 0;
    while (x != 0) {
        ++n;
        x >>= 1;
    }
    return n;
}

// For 5^n: the power, floor(2^shift / 5^n) as 128 bits with its top bit set,
// the inverse modulo 2^64 and the largest quotient of an exact division.
struct FivePower {
    std::uint64_t power;
    Wide reciprocal;
    int shift;
    std::uint64_t inverse;
    std::uint64_t largestQuotient;
};

constexpr FivePower MakeFivePower(int n) {
    FivePower f{1, {0, 0}, 0, 1, 0};
    for (int i = 0; i < n; ++i) f.power *= 5;
    f.shift = 127 + BitLength(f.power);
    // Long division of 2^shift, one bit at a time; the quotient fits 128 bits.
    std::uint64_t remainder = 0;
    for (int bit = f.shift; bit >= 0; --bit) {
        remainder = remainder * 2 + (bit == f.shift ? 1 : 0);
        const bool one = remainder >= f.power;
        if (one) remainder -= f.power;
        f.reciprocal.high = (f.reciprocal.high << 1) | (f.reciprocal.low >> 63);
        f.reciprocal.low = (f.reciprocal.low << 1) | (one ? 1 : 0);
    }
    // Newton's iteration doubles the correct low bits: 3, 6, ... 96.
    std::uint64_t inverse = f.power;
    for (int i = 0; i < 5; ++i) inverse *= 2 - f.power * inverse;
    f.inverse = inverse;
    f.largestQuotient = ~std::uint64_t{0} / f.power;
    return f;
}

inline constexpr auto FivePowers = [] {
    struct Table {
        FivePower entry[Limit + 1];
    } table{};
    for (int n = 0; n <= Limit; ++n) table.entry[n] = MakeFivePower(n);
    return table;
}();

// v * 10^k as significand * 2^exponent (significand's top bit set), rounded
// to nearest, ties to even; v > 0, |k| <= Limit. False only where the
// reciprocal cannot decide the rounding; the caller then takes the steps.
// The result of any v and k stays far inside the normal range.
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

// The reader's digit steps beyond 2^64, V = V * 10 and V = V + d, on a value
// significand * 2^exponent with the significand's top bit set. Both are
// exact roundings of the exact result; the caller keeps the exponent well
// below overflow (the exponent only grows: no underflow).

// V * 10: 10 * significand has 67 or 68 bits, 3 or 4 of them dropped. Adds
// that many to the exponent. The rounded result never carries out: the
// largest significand below the threshold gives 5s/4 < 2^64 - 1/2.
inline std::uint64_t TimesTenRounded(std::uint64_t significand, int& exponent) {
    assert((significand >> 63) != 0);
    constexpr std::uint64_t FourDropped = 14757395258967641293ull;  // ceil(2^67 / 10)
    // 5s/4 = s + s/4 and 5s/8 = s/2 + s/8. The shifted parts drop bits; what
    // the dropped bits add (the carry of their sum and the rounding up,
    // which needs the parity of what is kept) depends on the low four bits
    // alone, so it is looked up beside the sum instead of after it: two
    // bits at 2 * ((four dropped) * 16 + s mod 16).
    constexpr std::uint64_t Adjustments = [] {
        std::uint64_t table = 0;
        for (unsigned low = 0; low < 16; ++low) {
            // Three dropped: s + s/4 has the quarters low mod 4.
            const unsigned quarters = low & 3, parity3 = (low ^ (low >> 2)) & 1;
            const unsigned up3 = quarters + parity3 > 2 ? 1 : 0;
            table |= std::uint64_t{up3} << (2 * low);
            // Four dropped: s/2 + s/8 has (4 (low mod 2) + low mod 8) / 8 beyond the shifted parts.
            const unsigned eighthsSum = 4 * (low & 1) + (low & 7);
            const unsigned carry = eighthsSum >> 3, eighths = eighthsSum & 7;
            const unsigned parity4 = ((low >> 1) ^ (low >> 3) ^ carry) & 1;
            const unsigned up4 = eighths + parity4 > 4 ? 1 : 0;
            table |= std::uint64_t{carry + up4} << (2 * (16 + low));
        }
        return table;
    }();
    // Both sums, then a choice. Which one applies follows the count of
    // digits through log2(10), a pattern the branch predictor learns: the
    // compiler's branch here was measured faster than a mask.
    const std::uint64_t three = significand + (significand >> 2);
    const std::uint64_t four = (significand >> 1) + (significand >> 3);
    const bool fourDropped = significand >= FourDropped;
    const unsigned index = (fourDropped ? 16 : 0) + static_cast<unsigned>(significand & 15);
    exponent += fourDropped ? 4 : 3;
    return (fourDropped ? four : three) + ((Adjustments >> (2 * index)) & 3);
}

// V + digit, for an exponent of 0 or more (V at least 2^63). From exponent 5
// on, the digit is below half a unit in the last place and V stays as it is.
inline std::uint64_t PlusDigitRounded(std::uint64_t significand, int& exponent, unsigned digit) {
    assert((significand >> 63) != 0 && exponent >= 0 && digit <= 9);
    if (exponent >= 5) return significand;
    // The exact sum has 64 + exponent or one more bits.
    std::uint64_t high = exponent == 0 ? 0 : significand >> (64 - exponent);
    std::uint64_t low = significand << exponent;
    low += digit;
    if (low < digit) ++high;
    if (high == 0) return low;  // exponent 0 and no carry: exact
    return exact_scaling::RoundToTop64({high, low}, exponent);
}
