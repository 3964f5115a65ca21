#include "numtext/core/decimal_reader.h"

#include <cstring>

#include "app/core/extended_ops.h"
#include "numtext/core/decimal_digits.h"
#include "numtext/core/decimal_scaling.h"
#include "numtext/core/exact_scaling.h"
#include "numtext/core/lane_reader.h"
#include "numtext/core/unit_scaling.h"

namespace {

using decimal_digits::IntegerDigits;
using decimal_digits::IsDigit;
using decimal_digits::ShortDigits;
using decimal_digits::StepDigits;

// Beyond any scale that matters yet far from overflow, so that an exponent
// of any length stays exact in sign and in which side of the limits it lies.
constexpr std::int64_t ExponentCap = std::int64_t{1} << 52;

// Writes the ten bytes in place: no round trip of the value through the unit.
void StoreBits(Extended& target, std::uint16_t signExponent, std::uint64_t significand) {
    std::memcpy(&target, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&target) + 8, &signExponent, 2);
}

// The grammar, once: every evaluator reads through it. Returns the stop
// position (0 when the whole text is a number); `digits` holds V. An
// evaluator that cannot hold the digits gives up, and the text is read
// again by another.
constexpr std::int32_t ReadAgain = -1;  // the stop position of a reading given up

struct Reading {
    std::int32_t stop;
    bool negative;
    std::int64_t scale;  // exponent - fraction digits, within the limits
};

template <class Digits>
Reading ReadText(const char16_t* text, std::size_t length, Digits& digits) {
    if (text == nullptr) return {1, false, 0};

    std::size_t i = 0;
    // The unit at i, or the zero unit that ends the text: the end needs no
    // test of its own.
    auto peek = [&]() -> char16_t { return i < length ? text[i] : u'\0'; };
    // Positions are 1-based; a text of 2^31 code units is beyond any field.
    auto stopHere = [&] { return Reading{static_cast<std::int32_t>(i + 1), false, 0}; };

    while (peek() == u' ') ++i;
    bool negative = false;
    if (peek() == u'-' || peek() == u'+') {
        negative = peek() == u'-';
        ++i;
    }
    if (peek() == 0) return stopHere();

    std::int64_t fractionDigits = 0;
    std::int64_t exponent = 0;
    i = digits.TakeRun(text, i, length);
    if (digits.GaveUp()) return {ReadAgain, false, 0};

    if (peek() == u'.') {
        const std::size_t first = ++i;
        i = digits.TakeRun(text, i, length);
        if (digits.GaveUp()) return {ReadAgain, false, 0};
        fractionDigits = static_cast<std::int64_t>(i - first);
    }

    if (peek() == u'E' || peek() == u'e') {
        ++i;
        bool exponentNegative = false;
        if (peek() == u'-' || peek() == u'+') {
            exponentNegative = peek() == u'-';
            ++i;
        }
        if (!IsDigit(peek())) return stopHere();
        for (; IsDigit(peek()); ++i) {
            if (exponent < ExponentCap) exponent = exponent * 10 + (text[i] - u'0');
        }
        if (exponentNegative) exponent = -exponent;
    }

    if (peek() != 0) return stopHere();

    // Any scale beyond the limits acts like the limit itself.
    std::int64_t scale = exponent - fractionDigits;
    if (scale > ScaleLimit) scale = ScaleLimit;
    if (scale < -ScaleLimit) scale = -ScaleLimit;
    return {0, negative, scale};
}

template <class Digits>
[[gnu::noinline]] std::int32_t ScaleAndSign(const Reading& reading, const Digits& digits, Extended& value) {
    if (reading.stop != 0) {
        value = digits.Value();
        return reading.stop;
    }
    value = ScaleByPowerOfTen(digits.Value(), static_cast<std::int32_t>(reading.scale));
    if (reading.negative) value = Negate(value);
    return 0;
}

// Texts of more than nineteen digits, under a word that rounds to nearest
// with a 64-bit significand and no trap on the inexact condition: the
// unit's unchecked chain wherever it cannot fault.
[[gnu::noinline]] std::int32_t ParseLongText(const char16_t* text, std::size_t length, Extended& value) {
    IntegerDigits digits;
    const Reading reading = ReadText(text, length, digits);
    if (reading.stop != 0) return ScaleAndSign(reading, digits, value);
    const Extended v = digits.Value();
    const auto scale = static_cast<std::int32_t>(reading.scale);
    if (IsZero(v) || !ScaledInUnitSafely(v, scale)) return ScaleAndSign(reading, digits, value);
    value = ScaleInUnit(v, scale);
    if (reading.negative) value = Negate(value);
    return 0;
}

}  // namespace

std::int32_t ParseDecimalTextBySteps(const char16_t* text, std::size_t length, Extended& value) {
    StoreBits(value, 0, 0);
    StepDigits digits;
    const Reading reading = ReadText(text, length, digits);
    return ScaleAndSign(reading, digits, value);
}

namespace {

// Digits below 2^64 scaled and signed, as the steps give them: one rounding
// by the unit itself on exact operands (unit_scaling.h), else in integers
// (exact_scaling.h), else the unit's unchecked chain where it cannot fault
// (unit_scaling.h), else the checked steps.
void RoundDigits(bool negative, std::int64_t scale, std::uint64_t digits, Extended& value) {
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (digits == 0) {
        StoreBits(value, sign, 0);
        return;
    }
    if (digits < (std::uint64_t{1} << 63) && scale >= -ExactDoublePowers && scale <= ExactDoublePowers) {
        const auto v = static_cast<std::int64_t>(digits);
        value = ScaleByExactPower(negative ? -v : v, static_cast<int>(scale));
        return;
    }
    std::uint64_t significand;
    int power;
    if (scale >= -exact_scaling::Limit && scale <= exact_scaling::Limit &&
        exact_scaling::Scale(digits, static_cast<int>(scale), significand, power)) {
        StoreBits(value, static_cast<std::uint16_t>(sign | (ExtendedExponentBias + 63 + power)), significand);
        return;
    }
    const Extended v = ExtendedFromUint64(digits);
    const auto n = static_cast<std::int32_t>(scale);
    value = ScaledInUnitSafely(v, n) ? ScaleInUnit(v, n) : ScaleByPowerOfTen(v, n);
    if (negative) value = Negate(value);
}

// V of more than nineteen digits in lanes, scaled and signed: the head's
// sixteen digits exact, the tail's each one step of IntegerDigits; V still
// below 2^64 (leading zeros) as any digits that fit, else the chain.
[[gnu::noinline]] std::int32_t RoundManyDigits(const lane_reader::LaneReading& lanes, Extended& value) {
    IntegerDigits digits(lanes.digits);
    for (unsigned k = 0; k < lanes.tailCount; ++k)
        digits.TakeDigit(static_cast<unsigned>(lanes.tail >> (8 * k)) & 0xFF);
    if (digits.Exact()) {
        RoundDigits(lanes.negative, lanes.scale, digits.Small(), value);
        return 0;
    }
    const Extended v = digits.Value();
    const auto scale = static_cast<std::int32_t>(lanes.scale);
    value = ScaledInUnitSafely(v, scale) ? ScaleInUnit(v, scale) : ScaleByPowerOfTen(v, scale);
    if (lanes.negative) value = Negate(value);
    return 0;
}

}  // namespace

std::int32_t ParseDecimalText(const char16_t* text, std::size_t length, Extended& value) {
    StoreBits(value, 0, 0);  // +0, by integer stores
    if (!RoundsToNearestWithoutTraps()) return ParseDecimalTextBySteps(text, length, value);

    if (text != nullptr && length >= lane_reader::MinUnits && length <= lane_reader::MaxUnits) {
        const lane_reader::LaneReading lanes = length <= 2 * lane_reader::UnitsPerVector
                                                   ? lane_reader::ReadInLanes<2>(text, length)
                                                   : lane_reader::ReadInLanes<3>(text, length);
        if (lanes.taken) {
            RoundDigits(lanes.negative, lanes.scale, lanes.digits, value);
            return 0;
        }
        if (lanes.many) return RoundManyDigits(lanes, value);
    }
    ShortDigits digits;
    const Reading reading = ReadText(text, length, digits);
    if (reading.stop == ReadAgain) return ParseLongText(text, length, value);
    if (reading.stop != 0) {
        value = digits.Value();
        return reading.stop;
    }
    RoundDigits(reading.negative, reading.scale, digits.Small(), value);
    return 0;
}
