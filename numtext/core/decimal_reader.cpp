#include "numtext/core/decimal_reader.h"

#include <cstdlib>
#include <cstring>

#include "app/core/extended_ops.h"
#include "numtext/core/power_tables.h"

namespace {

constexpr std::int32_t ScaleLimit = 5120;  // 32 * 16 * 10: beyond the tables

// Beyond any scale that matters yet far from overflow, so that an exponent
// of any length stays exact in sign and in which side of the limits it lies.
constexpr std::int64_t ExponentCap = std::int64_t{1} << 52;

// The zero code unit that ends a text is no digit: a run of digits needs no
// other test than the length.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digit value V. While the digits read so far stay below 2^64 every step
// of V * 10 + d is exact in Extended, so an integer gives the same bits
// without the cost of the unit; from there on each step is rounded.
class DigitAccumulator {
public:
    void Add(unsigned digit) {
        if (exact_) {
            // small_ <= (2^64 - 1 - digit) / 10, without the division.
            if (small_ < LastSafe || (small_ == LastSafe && digit <= 5)) {
                small_ = small_ * 10 + digit;
                return;
            }
            exact_ = false;
            value_ = ExtendedFromUint64(small_);
        }
        value_ = ::Add(Multiply(value_, 10), static_cast<Extended>(digit));
    }

    bool Exact() const { return exact_; }
    std::uint64_t Small() const { return small_; }
    Extended Value() const { return exact_ ? ExtendedFromUint64(small_) : value_; }

private:
    static constexpr std::uint64_t LastSafe = UINT64_MAX / 10;  // 1844674407370955161

    bool exact_ = true;
    std::uint64_t small_ = 0;
    Extended value_ = ExtendedFromBits(0, 0);  // zero bits without an x87 load
};

// Writes the ten bytes in place: no round trip of the value through the unit.
void StoreBits(Extended& target, std::uint16_t signExponent, std::uint64_t significand) {
    std::memcpy(&target, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&target) + 8, &signExponent, 2);
}

}  // namespace

Extended ScaleByPowerOfTen(Extended value, std::int32_t scale) {
    if (scale == 0) return value;
    if (scale >= ScaleLimit) return IsZero(value) ? value : PositiveInfinity();
    if (scale <= -ScaleLimit) return 0.0L;

    const bool up = scale > 0;
    const std::int32_t n = up ? scale : -scale;
    auto apply = [&](Extended factor) { value = up ? Multiply(value, factor) : Divide(value, factor); };

    // Entry 0 of each table is 1: multiplying by it changes nothing, so it is skipped.
    if (n % 32 != 0) apply(PowersOfTenSmall[n % 32]);
    if ((n / 32) % 16 != 0) apply(PowersOfTenMedium[(n / 32) % 16]);
    if (n / 512 != 0) apply(PowersOfTenLarge[n / 512]);
    return value;
}

std::int32_t ParseDecimalText(const char16_t* text, std::size_t length, Extended& value) {
    StoreBits(value, 0, 0);  // +0, by integer stores: the fast path never touches the unit
    if (text == nullptr) return 1;

    std::size_t i = 0;
    auto atEnd = [&] { return i >= length || text[i] == 0; };
    // Positions are 1-based; a text of 2^31 code units is beyond any field.
    auto stopHere = [&](const DigitAccumulator& digits) {
        value = digits.Value();
        return static_cast<std::int32_t>(i + 1);
    };

    // Read first, so that its latency hides behind the digits; the word
    // changes only by a fault, which ends the reading.
    const bool nearest = RoundsToNearestWithoutTraps();
    DigitAccumulator digits;
    while (!atEnd() && text[i] == u' ') ++i;
    bool negative = false;
    if (!atEnd() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (atEnd()) return stopHere(digits);

    std::int64_t fractionDigits = 0;
    std::int64_t exponent = 0;
    for (; i < length && IsDigit(text[i]); ++i) digits.Add(text[i] - u'0');

    if (!atEnd() && text[i] == u'.') {
        for (++i; i < length && IsDigit(text[i]); ++i) {
            digits.Add(text[i] - u'0');
            ++fractionDigits;
        }
    }

    if (!atEnd() && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool exponentNegative = false;
        if (!atEnd() && (text[i] == u'-' || text[i] == u'+')) {
            exponentNegative = text[i] == u'-';
            ++i;
        }
        if (atEnd() || !IsDigit(text[i])) return stopHere(digits);
        for (; i < length && IsDigit(text[i]); ++i) {
            if (exponent < ExponentCap) exponent = exponent * 10 + (text[i] - u'0');
        }
        if (exponentNegative) exponent = -exponent;
    }

    if (!atEnd()) return stopHere(digits);

    // Any scale beyond the limits acts like the limit itself.
    std::int64_t scale = exponent - fractionDigits;
    if (scale > ScaleLimit) scale = ScaleLimit;
    if (scale < -ScaleLimit) scale = -ScaleLimit;

    // One rounding, as the steps round it, done in integers (power_tables.h).
    if (nearest && digits.Exact() && scale >= -exact_scaling::Limit && scale <= exact_scaling::Limit) {
        const std::uint16_t sign = negative ? 0x8000 : 0;
        if (digits.Small() == 0) {
            StoreBits(value, sign, 0);
            return 0;
        }
        std::uint64_t significand;
        int power;
        if (exact_scaling::Scale(digits.Small(), static_cast<int>(scale), significand, power)) {
            StoreBits(value, static_cast<std::uint16_t>(sign | (ExtendedExponentBias + 63 + power)), significand);
            return 0;
        }
    }

    value = ScaleByPowerOfTen(digits.Value(), static_cast<std::int32_t>(scale));
    if (negative) value = Negate(value);
    return 0;
}
