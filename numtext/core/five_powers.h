// The table of the powers of five 5^0 .. 5^27, computed at compile time, and
// what the integer roundings need of each: the power, its reciprocal to 128
// significant bits, its inverse modulo 2^64 and the largest quotient of an
// exact division. tests/exact_scaling_test.cpp recomputes every entry.
//
//   FivePowers.entry[1]:  power 5, shift 130, reciprocal floor(2^130 / 5),
//                         inverse 0xCCCCCCCCCCCCCCCD (5 * it = 1 mod 2^64),
//                         largestQuotient 0x3333333333333333
#pragma once

#include <cstdint>

#include "numtext/core/wide_integer.h"

namespace exact_scaling {

// The scales the integer roundings take: |k| <= 27. There 10^|k| is
// 5^|k| * 2^|k| with 5^|k| < 2^63 (5^27 ~ 7.5e18; 5^28 no longer fits 64
// bits), so the small table's 10^|k| is exact and ScaleByPowerOfTen rounds
// v * 10^k once, which one integer rounding can match.
constexpr int Limit = 27;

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
// Entry 0's reciprocal (2^128, which wraps to 0) goes unused: a scale of 0
// multiplies.
struct FivePower {
    std::uint64_t power;
    Wide reciprocal;
    int shift;
    std::uint64_t inverse;
    std::uint64_t largestQuotient;
};

// Requires 0 <= n <= Limit (checked below for the table).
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
// The last power did not wrap around and leaves the top bit clear.
static_assert(FivePowers.entry[Limit].power / 5 == FivePowers.entry[Limit - 1].power);
static_assert((FivePowers.entry[Limit].power >> 63) == 0);

}  // namespace exact_scaling
