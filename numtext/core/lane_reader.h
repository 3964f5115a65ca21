// The common field text read in lanes: up to sixteen code units at once, with
// no branch on where its runs of digits end (such branches follow the text,
// which no predictor learns).
//
// ReadInLanes takes a text of 4 to 16 code units that is, as a whole,
//
//   [sign] digits [. digits] [(E|e) [sign] digits]
//
// (either run of digits before the exponent may be empty) and gives its
// sign, its digits as one integer and its scale (exponent - fraction digits,
// within the reader's limits): exactly what the reader's grammar
// (decimal_reader.cpp) makes of such a text. Any other text (spaces, a
// second point, an exponent without digits, anything after the number) it
// leaves to the grammar: `taken` is false.
//
//   u"-12.50"   -> taken, negative, digits 1250, scale -2
//   u"6.02E23"  -> taken, digits 602, scale 21
//   u".5e-3"    -> taken, digits 5, scale -4
//   u"-.e99"    -> taken, negative, digits 0, scale 99
//   u"1.5e"     -> not taken (the grammar stops at the end)
//   u"  42"     -> not taken
//
// How: the sixteen units (zeros past the end) in two vectors of eight 16-bit
// lanes (SSE2, which the program requires of the processor); one bit per
// lane says digit, another point; the runs' lengths are counts of trailing
// bits. The digits' lanes, with the point's lane taken out, are multiplied
// into their number by pairs, fours and eights; the sixteen-lane number is
// the digits times a power of ten, an exact quotient.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "numtext/core/decimal_scaling.h"

namespace lane_reader {

constexpr std::size_t MinUnits = 4;
constexpr std::size_t MaxUnits = 16;

struct LaneReading {
    bool taken;
    bool negative;
    std::int64_t scale;
    std::uint64_t digits;  // at most sixteen
};

// Four units from `at` on, as the lanes of a word (x87 machines are
// little-endian: lane k holds unit at + k); lanes from `length` on are zero.
// Reads only within the text: length >= 4.
inline std::uint64_t FourUnitsAt(const char16_t* text, std::size_t at, std::size_t length) {
    const std::size_t from = at < length - 4 ? at : length - 4;
    std::uint64_t word;
    std::memcpy(&word, text + from, 8);
    const std::size_t before = at - from;  // lanes of the word before `at`
    return before >= 4 ? 0 : word >> (16 * before);
}

// 1 / 5^k modulo 2^64: an exact quotient by 10^k is a shift and a product.
inline constexpr auto InverseFivePowers = [] {
    struct Table {
        std::uint64_t entry[MaxUnits + 1];
    } table{};
    constexpr std::uint64_t InverseOfFive = 0xCCCCCCCCCCCCCCCDull;  // 5 * it = 1 modulo 2^64
    std::uint64_t inverse = 1;
    for (std::size_t k = 0; k <= MaxUnits; ++k, inverse *= InverseOfFive) table.entry[k] = inverse;
    return table;
}();

// A comparison of the sixteen lanes (units 0-7 and 8-15) as one bit each.
inline unsigned LaneBits(__m128i low, __m128i high) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

inline LaneReading ReadInLanes(const char16_t* text, std::size_t length) {
    assert(length >= MinUnits && length <= MaxUnits);
    const auto lanesOf = [&](std::size_t at) {
        return _mm_set_epi64x(static_cast<long long>(FourUnitsAt(text, at + 4, length)),
                              static_cast<long long>(FourUnitsAt(text, at, length)));
    };
    const __m128i low = lanesOf(0), high = lanesOf(8);

    // A digit's lane minus '0' is at most 9 (unsigned); other lanes give 0.
    const __m128i zero = _mm_set1_epi16(u'0'), nine = _mm_set1_epi16(9), point = _mm_set1_epi16(u'.');
    const __m128i lowValue = _mm_sub_epi16(low, zero), highValue = _mm_sub_epi16(high, zero);
    const __m128i lowIsDigit = _mm_cmpeq_epi16(_mm_subs_epu16(lowValue, nine), _mm_setzero_si128());
    const __m128i highIsDigit = _mm_cmpeq_epi16(_mm_subs_epu16(highValue, nine), _mm_setzero_si128());
    const unsigned notDigit = ~LaneBits(lowIsDigit, highIsDigit);  // bits 16 and up set: the end
    const unsigned points = LaneBits(_mm_cmpeq_epi16(low, point), _mm_cmpeq_epi16(high, point));

    const char16_t first = text[0];
    const bool negative = first == u'-';
    const std::size_t sign = negative || first == u'+' ? 1 : 0;
    const auto digitsFrom = [&](std::size_t at) { return static_cast<std::size_t>(std::countr_zero(notDigit >> at)); };
    const std::size_t pointAt = sign + digitsFrom(sign);
    const std::size_t hasPoint = (points >> pointAt) & 1;
    const std::size_t fraction = pointAt + hasPoint;
    const std::size_t end = fraction + digitsFrom(fraction);

    std::int64_t exponent = 0;
    if (end != length) {  // end < length
        if (text[end] != u'E' && text[end] != u'e') return {false, false, 0, 0};
        std::size_t i = end + 1;
        const bool exponentNegative = i < length && text[i] == u'-';
        if (i < length && (exponentNegative || text[i] == u'+')) ++i;
        const std::size_t count = digitsFrom(i);
        if (count == 0 || i + count != length) return {false, false, 0, 0};
        // At most fifteen digits: below the cap the grammar puts on an exponent.
        for (; i < length; ++i) exponent = exponent * 10 + (text[i] - u'0');
        if (exponentNegative) exponent = -exponent;
    }

    // The digits' lanes: the point's lane taken out (the lanes after it move
    // down by one), the lanes from the digits' end on cleared.
    const __m128i lowDigits = _mm_and_si128(lowValue, lowIsDigit), highDigits = _mm_and_si128(highValue, highIsDigit);
    const __m128i lowNext = _mm_or_si128(_mm_srli_si128(lowDigits, 2), _mm_slli_si128(highDigits, 14));
    const __m128i highNext = _mm_srli_si128(highDigits, 2);
    const __m128i lowIndex = _mm_set_epi16(7, 6, 5, 4, 3, 2, 1, 0), highIndex = _mm_set_epi16(15, 14, 13, 12, 11, 10, 9, 8);
    const __m128i taken = _mm_set1_epi16(static_cast<short>(hasPoint ? pointAt : MaxUnits));
    const __m128i lowBefore = _mm_cmplt_epi16(lowIndex, taken), highBefore = _mm_cmplt_epi16(highIndex, taken);
    const std::size_t lanes = end - hasPoint;  // the sign's lane counts as a leading zero
    const __m128i kept = _mm_set1_epi16(static_cast<short>(lanes));
    const auto select = [](__m128i mask, __m128i a, __m128i b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    };
    const __m128i lowLanes = _mm_and_si128(_mm_cmplt_epi16(lowIndex, kept), select(lowBefore, lowDigits, lowNext));
    const __m128i highLanes = _mm_and_si128(_mm_cmplt_epi16(highIndex, kept), select(highBefore, highDigits, highNext));

    // Lane 0 is the highest digit: pairs (10 a + b), fours (100 a + b), eights (10000 a + b).
    const __m128i tens = _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10);
    const __m128i hundreds = _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100);
    const __m128i tenThousands = _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000);
    const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(lowLanes, tens), _mm_madd_epi16(highLanes, tens));
    const __m128i fours = _mm_madd_epi16(pairs, hundreds);
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), tenThousands);
    const auto firstEight = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    const auto secondEight = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    const std::uint64_t sixteen = std::uint64_t{firstEight} * 100000000 + secondEight;
    // sixteen = digits * 10^missing: a shift by missing and the inverse of 5^missing.
    const std::size_t missing = MaxUnits - lanes;
    const std::uint64_t digits = (sixteen >> missing) * InverseFivePowers.entry[missing];

    std::int64_t scale = exponent - static_cast<std::int64_t>(end - fraction);
    scale = scale > ScaleLimit ? ScaleLimit : scale < -ScaleLimit ? -ScaleLimit : scale;
    return {true, negative, scale, digits};
}

}  // namespace lane_reader
