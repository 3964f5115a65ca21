// The one scaling the x87 unit does itself, unchecked: v * 10^k.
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
