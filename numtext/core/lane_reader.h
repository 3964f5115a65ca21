// The common field text read in lanes: up to 24 code units at once, with no
// branch on where its runs of digits end (such branches follow the text,
// which no predictor learns).
//
// ReadInLanes<2> takes a text of 4 to 16 code units, ReadInLanes<3> one of up
// to 24, that is, as a whole,
//
//   [sign] digits [. digits] [(E|e) [sign] digits]
//
// (either run of digits before the exponent may be empty; at most nineteen
// digits in all and fifteen in the exponent) and gives its sign, its digits
// as one integer and its scale (exponent - fraction digits, within the
// reader's limits): exactly what the reader's grammar (decimal_reader.cpp)
// makes of such a text. Any other text (spaces, a second point, an exponent
// without digits, anything after the number, more digits) it leaves to the
// grammar: `taken` is false.
//
//   u"-12.50"   -> taken, negative, digits 1250, scale -2
//   u"6.02E23"  -> taken, digits 602, scale 21
//   u".5e-3"    -> taken, digits 5, scale -4
//   u"-.e99"    -> taken, negative, digits 0, scale 99
//   u"1.5e"     -> not taken (the grammar stops at the end)
//   u"  42"     -> not taken
//
// How: the units (zeros past the end) in two or three vectors of eight 16-bit
// lanes (SSE2, which the program requires of the processor); one bit per
// lane says digit, another point; the runs' lengths are counts of trailing
// bits. The digits' lanes, with the point's lane taken out, are multiplied
// into their number by pairs, fours and eights; the number of all the lanes
// is the digits times a power of ten, an exact quotient.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numtext/core/decimal_scaling.h"
#include "numtext/core/five_powers.h"
#include "numtext/core/wide_integer.h"

namespace lane_reader {

constexpr std::size_t UnitsPerVector = 8;
constexpr std::size_t MinUnits = 4;
constexpr std::size_t MaxUnits = 3 * UnitsPerVector;
constexpr std::size_t MaxDigits = 19;          // below 10^19 < 2^64
constexpr std::size_t MaxExponentDigits = 15;  // below the grammar's cap on an exponent (2^52)

struct LaneReading {
    bool taken;
    bool negative;
    std::int64_t scale;
    std::uint64_t digits;
    // Twenty digits or more (three vectors only), the text otherwise of the
    // shape: not taken, but `digits` holds the first sixteen lanes' number
    // (below 10^16; a sign's lane is a leading zero) and `tail` the next
    // `tailCount` (4 to 8) digits, one a byte from the lowest.
    bool many = false;
    unsigned tailCount = 0;
    std::uint64_t tail = 0;
};

// Four units as the lanes of a word (x87 machines are little-endian: lane k
// holds unit k).
inline std::uint64_t FourUnits(const char16_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Four units from `at` on; lanes from `length` on are zero. Reads only
// within the text: length >= 4.
inline std::uint64_t FourUnitsAt(const char16_t* text, std::size_t at, std::size_t length) {
    const std::size_t from = at < length - 4 ? at : length - 4;
    const std::size_t before = at - from;  // lanes of the word before `at`
    return before >= 4 ? 0 : FourUnits(text + from) >> (16 * before);
}

// A comparison of sixteen lanes (two vectors) as one bit each.
inline unsigned LaneBits(__m128i first, __m128i second) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(first, second)));
}

// Eight lanes of digits (lane 0 the highest) as four numbers below 10^4:
// pairs (10 a + b), then fours (100 a + b), in 32-bit lanes.
inline __m128i FoursOf(__m128i first, __m128i second) {
    const __m128i tens = _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10);
    const __m128i hundreds = _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100);
    return _mm_madd_epi16(_mm_packs_epi32(_mm_madd_epi16(first, tens), _mm_madd_epi16(second, tens)), hundreds);
}

// Two numbers of fours as eights (10000 a + b): the first in lane 0, the next in lane 1.
inline __m128i EightsOf(__m128i fours) {
    const __m128i tenThousands = _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000);
    return _mm_madd_epi16(_mm_packs_epi32(fours, fours), tenThousands);
}

inline std::uint32_t LaneOf(__m128i eights, int lane) {
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(lane == 0 ? eights : _mm_srli_si128(eights, 4)));
}

template <std::size_t Vectors>
LaneReading ReadInLanes(const char16_t* text, std::size_t length) {
    static_assert(Vectors == 2 || Vectors == 3);
    static_assert(MaxUnits <= exact_scaling::Limit);  // the inverses of 5^missing
    constexpr std::size_t Units = UnitsPerVector * Vectors;
    assert(length >= MinUnits && length <= Units);
    constexpr LaneReading NotTaken{false, false, 0, 0};

    // A digit's lane minus '0' is at most 9 (unsigned).
    const __m128i zero = _mm_set1_epi16(u'0'), nine = _mm_set1_epi16(9), point = _mm_set1_epi16(u'.');
    const __m128i none = _mm_setzero_si128();
    __m128i value[Vectors], isDigit[Vectors], isPoint[Vectors];
    for (std::size_t k = 0; k < Vectors; ++k) {
        const __m128i units = _mm_set_epi64x(static_cast<long long>(FourUnitsAt(text, UnitsPerVector * k + 4, length)),
                                             static_cast<long long>(FourUnitsAt(text, UnitsPerVector * k, length)));
        value[k] = _mm_sub_epi16(units, zero);
        isDigit[k] = _mm_cmpeq_epi16(_mm_subs_epu16(value[k], nine), none);
        isPoint[k] = _mm_cmpeq_epi16(units, point);
    }
    unsigned digitBits = LaneBits(isDigit[0], isDigit[1]), points = LaneBits(isPoint[0], isPoint[1]);
    if constexpr (Vectors == 3) {
        digitBits |= LaneBits(isDigit[2], none) << 16;
        points |= LaneBits(isPoint[2], none) << 16;
    }
    const unsigned notDigit = ~digitBits;  // the bits past the lanes set: the end

    const char16_t first = text[0];
    const bool negative = first == u'-';
    const std::size_t sign = negative || first == u'+' ? 1 : 0;
    const auto digitsFrom = [&](std::size_t at) { return static_cast<std::size_t>(std::countr_zero(notDigit >> at)); };
    const std::size_t pointAt = sign + digitsFrom(sign);
    const std::size_t hasPoint = (points >> pointAt) & 1;
    const std::size_t fraction = pointAt + hasPoint;
    const std::size_t end = fraction + digitsFrom(fraction);
    const std::size_t lanes = end - hasPoint;  // the sign's lane counts as a leading zero
    // More digits fit only three vectors' lanes: sixteen and a tail.
    const bool many = lanes - sign > MaxDigits;
    if (Vectors == 2 && many) return NotTaken;

    std::int64_t exponent = 0;
    if (end != length) {  // end < length
        if (text[end] != u'E' && text[end] != u'e') return NotTaken;
        std::size_t i = end + 1;
        const bool exponentNegative = i < length && text[i] == u'-';
        if (i < length && (exponentNegative || text[i] == u'+')) ++i;
        const std::size_t count = digitsFrom(i);
        if (count == 0 || count > MaxExponentDigits || i + count != length) return NotTaken;
        for (; i < length; ++i) exponent = exponent * 10 + (text[i] - u'0');
        if (exponentNegative) exponent = -exponent;
    }

    // The digits' lanes: the point's lane taken out (the lanes after it move
    // down by one), the lanes from the digits' end on cleared.
    __m128i digits[Vectors];
    for (std::size_t k = 0; k < Vectors; ++k) digits[k] = _mm_and_si128(value[k], isDigit[k]);
    const __m128i taken = _mm_set1_epi16(static_cast<short>(hasPoint ? pointAt : Units));
    const __m128i kept = _mm_set1_epi16(static_cast<short>(lanes));
    __m128i number[Vectors];
    for (std::size_t k = 0; k < Vectors; ++k) {
        const __m128i following = k + 1 < Vectors ? _mm_slli_si128(digits[k + 1], 14) : none;
        const __m128i next = _mm_or_si128(_mm_srli_si128(digits[k], 2), following);
        const auto base = static_cast<short>(UnitsPerVector * k);
        const __m128i index = _mm_add_epi16(_mm_set_epi16(7, 6, 5, 4, 3, 2, 1, 0), _mm_set1_epi16(base));
        const __m128i before = _mm_cmplt_epi16(index, taken);
        const __m128i chosen = _mm_or_si128(_mm_and_si128(before, digits[k]), _mm_andnot_si128(before, next));
        number[k] = _mm_and_si128(_mm_cmplt_epi16(index, kept), chosen);
    }

    std::int64_t scale = exponent - static_cast<std::int64_t>(end - fraction);
    scale = scale > ScaleLimit ? ScaleLimit : scale < -ScaleLimit ? -ScaleLimit : scale;

    // The first sixteen lanes' number, and the next eight's.
    const __m128i eights = EightsOf(FoursOf(number[0], number[1]));
    const std::uint64_t sixteen = std::uint64_t{LaneOf(eights, 0)} * 100000000 + LaneOf(eights, 1);
    if (many) {
        LaneReading reading{false, negative, scale, sixteen};
        reading.many = true;
        reading.tailCount = static_cast<unsigned>(lanes - 2 * UnitsPerVector);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&reading.tail), _mm_packus_epi16(number[Vectors - 1], none));
        return reading;
    }
    // All the lanes' number = digits * 10^missing: a shift by missing and the
    // inverse of 5^missing modulo 2^64 (the bits of the shifted number from
    // 2^64 on do not count).
    const std::size_t missing = Units - lanes;
    std::uint64_t shifted;
    if constexpr (Vectors == 3) {
        // Below 10^24: 128 bits. Nineteen digits at most leave missing >= 4.
        exact_scaling::Wide all = exact_scaling::MultiplyWide(sixteen, 100000000);
        const std::uint32_t last = LaneOf(EightsOf(FoursOf(number[2], none)), 0);
        all.low += last;
        all.high += all.low < last ? 1 : 0;
        shifted = (all.high << (64 - missing)) | (all.low >> missing);
    } else {
        shifted = sixteen >> missing;
    }
    const std::uint64_t whole = shifted * exact_scaling::FivePowers.entry[missing].inverse;
    return {true, negative, scale, whole};
}

}  // namespace lane_reader
