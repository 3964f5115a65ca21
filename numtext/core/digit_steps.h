// The reader's two digit steps beyond 2^64, V = V * 10 and V = V + d, in
// integers on V = significand * 2^exponent (the significand's top bit set).
//
// Each is the exact result rounded once to 64 bits, to nearest, ties to
// even: under a word that rounds so with a 64-bit significand (the caller's
// check) the bits of the x87 unit's Multiply(V, 10) and Add(V, d). Requires
// the exponent well below overflow (the caller keeps it there; it only
// grows, so there is no underflow) and, for the sum, an exponent of 0 or
// more and a digit 0..9 (asserted in debug builds).
//
//   TimesTenRounded(0x8000000000000000, e)  -> 0xA000000000000000, e + 3 (exact)
//   TimesTenRounded(0x8000000000000006, e)  -> 0xA000000000000008, e + 3 (a tie: up to even)
//   TimesTenRounded(0xFFFFFFFFFFFFFFFF, e)  -> 0x9FFFFFFFFFFFFFFF, e + 4 (0.375 dropped: down)
//   PlusDigitRounded(0x8000000000000000, 1, 1)  -> 0x8000000000000000 (a tie: stays even)
//   PlusDigitRounded(0x8000000000000000, 1, 3)  -> 0x8000000000000002 (a tie: up to even)
#pragma once

#include <cassert>
#include <cstdint>

#include "numtext/core/wide_integer.h"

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
