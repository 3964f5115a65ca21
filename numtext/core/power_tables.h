// The three constant tables of powers of ten used to scale a value.
// Each entry is the Extended nearest to its power (ties to even); entries up to
// 1e27 are exact, the others rounded. Together they reach every scale below
// 5120 = 32 * 16 * 10 with at most three factors.
#pragma once

#include <cstdint>

#include "app/core/extended.h"

extern const Extended PowersOfTenSmall[32];   // 1e0, 1e1, ... 1e31
extern const Extended PowersOfTenMedium[16];  // 1e0, 1e32, ... 1e480 (1e(32*j))
extern const Extended PowersOfTenLarge[10];   // 1e0, 1e512, ... 1e4608 (1e(512*k))

// The correctly rounded V * 10^k for |k| <= 27, in integers. There 10^k is
// 5^k * 2^k with 5^k below 2^63, and the table's factor 10^|k| is exact, so
// one checked x87 operation on V rounds once: to nearest, ties to even, with
// a 64-bit significand. The same rounding done here gives the same bits
// without the unit (x87 faults cannot occur in this range).
namespace exact_scaling {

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
inline bool Scale(std::uint64_t v, int k, std::uint64_t& significand, int& exponent) {
    if (k >= 0) {
        const Wide p = MultiplyWide(v, FivePowers.entry[k].power);
        if (p.high == 0) {
            const int z = __builtin_clzll(p.low);
            significand = p.low << z;
            exponent = k - z;
            return true;
        }
        // The product has fewer than 127 bits: 1 to 63 of them are dropped.
        const int dropped = 64 - __builtin_clzll(p.high);
        std::uint64_t s = (p.high << (64 - dropped)) | (p.low >> dropped);
        const std::uint64_t rest = p.low & ((std::uint64_t{1} << dropped) - 1);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        exponent = k + dropped;
        if (rest > half || (rest == half && (s & 1) != 0)) {
            if (++s == 0) {
                s = std::uint64_t{1} << 63;
                ++exponent;
            }
        }
        significand = s;
        return true;
    }

    const int n = -k;
    const FivePower& f = FivePowers.entry[n];
    // An exact quotient v / 5^n is an integer: the value is it times 2^-n.
    const std::uint64_t quotient = v * f.inverse;
    if (quotient <= f.largestQuotient) {
        const int z = __builtin_clzll(quotient);
        significand = quotient << z;
        exponent = -n - z;
        return true;
    }
    // Otherwise v / 5^n has endless binary digits: no tie, the rounding bit
    // decides. v' * reciprocal falls short of v' * 2^shift / 5^n by less
    // than 2^64; that shortfall can reach the rounding bit only through a run
    // of ones just below it.
    const int z = __builtin_clzll(v);
    const std::uint64_t normal = v << z;
    const Wide low = MultiplyWide(normal, f.reciprocal.low);
    const Wide high = MultiplyWide(normal, f.reciprocal.high);
    const std::uint64_t p1 = low.high + high.low;
    const std::uint64_t p2 = high.high + (p1 < low.high ? 1 : 0);
    std::uint64_t s;
    bool roundUp;
    int top;  // the product's highest bit: 190 or 191
    if ((p2 >> 63) != 0) {
        if ((p1 & 0x7FFFFFFFFFFFFFFFull) == 0x7FFFFFFFFFFFFFFFull) return false;
        s = p2;
        roundUp = (p1 >> 63) != 0;
        top = 191;
    } else {
        if ((p1 & 0x3FFFFFFFFFFFFFFFull) == 0x3FFFFFFFFFFFFFFFull) return false;
        s = (p2 << 1) | (p1 >> 63);
        roundUp = ((p1 >> 62) & 1) != 0;
        top = 190;
    }
    exponent = top - 63 - f.shift - z - n;
    if (roundUp && ++s == 0) {
        s = std::uint64_t{1} << 63;
        ++exponent;
    }
    significand = s;
    return true;
}

}  // namespace exact_scaling
