// The scalings the x87 unit does itself, unchecked: v * 10^k on exact
// operands, and the definition's chain of factors where nothing can fault.
//
// Requires |k| <= ExactDoublePowers (22) and |v| < 2^63 (asserted in debug
// builds). Then both operands are exact: an int64 loads exactly, and 10^22 is
// 5^22 * 2^22 with 5^22 below 2^53, so a double holds 10^|k|. The result
// lies far inside the normal range, so the one rounding can raise nothing
// but the inexact condition. Under a word that rounds to nearest with a
// 64-bit significand and masks that condition (RoundsToNearestWithoutTraps,
// which the caller checks), the result is ScaleByPowerOfTen(v, k)'s one
// checked factor bit for bit, and no fault:
//
//   ScaleByExactPower(25, -1)  -> 2.5     (fild, fdiv by 10.0)
//   ScaleByExactPower(-3, 2)   -> -300    (fild, fmul by 100.0)
//   ScaleByExactPower(1, -22)  -> 1e-22 rounded once, as 1 / 1e22 is
//
// A negative v gives -(|v| * 10^k): rounding to nearest is symmetric. Zero
// keeps no sign this way: the caller writes -0 itself.
#pragma once

#include <cassert>
#include <cstdint>

#include "app/core/extended.h"
#include "numtext/core/decimal_scaling.h"
#include "numtext/core/power_tables.h"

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

// ScaleByPowerOfTen's own chain (decimal_scaling.h): the same factors of
// power_tables.h in the same order, each the same one instruction, only
// without the check of the status word after each. Under a word that rounds
// to nearest with a 64-bit significand and masks the inexact condition
// (RoundsToNearestWithoutTraps, the caller's check) an unchecked step differs
// from a checked one only where it overflows or underflows, and
// ScaledInUnitSafely says where that cannot happen: then
// ScaleInUnit(v, scale) is ScaleByPowerOfTen(v, scale) bit for bit.
//
// ScaleInUnit requires v positive and normal and |scale| < ScaleLimit
// (asserted in debug builds); ScaledInUnitSafely takes any scale, and finds
// none beyond those limits safe.
//
//   ScaleInUnit(7, 40)     -> 7e8 rounded once, then times the rounded 1e32
//   ScaleInUnit(5, -600)   -> 5 / 1e24 / 1e64 / 1e512, each rounded
//
// Each factor is at least 1: the values of the chain grow (shrink, dividing)
// from v to the result, so the result's bounds are every step's.
// tests/unit_scaling_test.cpp checks the slack of `bits` at every scale.
inline bool ScaledInUnitSafely(Extended v, std::int32_t scale) {
    const int e = BitsOf(v).biasedExponent() - ExtendedExponentBias;  // 2^e <= v < 2^(e + 1)
    const std::int32_t n = scale < 0 ? -scale : scale;
    if (n >= ScaleLimit) return false;  // the definition's limits: infinity or zero, no chain
    // 10^n < 2^(bits - 0.006) for every n below the limit (0.0062 at least:
    // 3.322 exceeds log2 10 = 3.32193, and the one added covers the floor).
    // That 0.4 % is far more than the three roundings' 3 * 2^-64 can take
    // back: a product stays below 2^(e + 1 + bits), a quotient at or above
    // 2^(e - bits).
    const std::int32_t bits = n / 1000 * 3322 + n % 1000 * 3322 / 1000 + 1;
    if (scale >= 0) return e + 1 + bits <= 16384;  // below 2^16384: no overflow
    return e - bits >= -16382;                     // 2^-16382 or more: normal, no underflow
}

inline Extended ScaleInUnit(Extended v, std::int32_t scale) {
    assert(v > 0 && scale > -ScaleLimit && scale < ScaleLimit);
    const std::int32_t n = scale < 0 ? -scale : scale;
    // Entry 0 of each table is 1: a product or quotient by it is exact, so
    // it stands for the factor the checked chain skips, with no branch.
    const Extended small = PowersOfTenSmall[n % 32], medium = PowersOfTenMedium[(n / 32) % 16];
    Extended value = v;
    if (scale >= 0) {
        value = value * small;
        value = value * medium;
        if (n >= 512) value = value * PowersOfTenLarge[n / 512];
    } else {
        value = value / small;
        value = value / medium;
        if (n >= 512) value = value / PowersOfTenLarge[n / 512];
    }
    return value;
}
