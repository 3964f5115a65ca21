// The reader as steps: see reference.h.
#include <cstdlib>

#include "app/core/extended_ops.h"
#include "numtext/core/power_tables.h"
#include "tests/reference/reference.h"

namespace {

constexpr std::int32_t ScaleLimit = 5120;  // 32 * 16 * 10: beyond the tables

// Beyond any scale that matters yet far from overflow, so that an exponent
// of any length stays exact in sign and in which side of the limits it lies.
constexpr std::int64_t ExponentCap = std::int64_t{1} << 52;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digit value V. While the digits read so far stay below 2^64 every step
// of V * 10 + d is exact in Extended, so an integer gives the same bits
// without the cost of the unit; from there on each step is rounded.
class DigitAccumulator {
public:
    void Add(unsigned digit) {
        if (exact_) {
            if (small_ <= (UINT64_MAX - digit) / 10) {
                small_ = small_ * 10 + digit;
                return;
            }
            exact_ = false;
            value_ = ExtendedFromUint64(small_);
        }
        value_ = ::Add(Multiply(value_, 10), static_cast<Extended>(digit));
    }

    Extended Value() const { return exact_ ? ExtendedFromUint64(small_) : value_; }

private:
    bool exact_ = true;
    std::uint64_t small_ = 0;
    Extended value_ = 0;
};

}  // namespace

namespace reference {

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
    value = 0.0L;
    if (text == nullptr) return 1;

    std::size_t i = 0;
    auto atEnd = [&] { return i >= length || text[i] == 0; };
    // Positions are 1-based; a text of 2^31 code units is beyond any field.
    auto stopHere = [&](const DigitAccumulator& digits) {
        value = digits.Value();
        return static_cast<std::int32_t>(i + 1);
    };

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
    for (; !atEnd() && IsDigit(text[i]); ++i) digits.Add(text[i] - u'0');

    if (!atEnd() && text[i] == u'.') {
        for (++i; !atEnd() && IsDigit(text[i]); ++i) {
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
        for (; !atEnd() && IsDigit(text[i]); ++i) {
            if (exponent < ExponentCap) exponent = exponent * 10 + (text[i] - u'0');
        }
        if (exponentNegative) exponent = -exponent;
    }

    if (!atEnd()) return stopHere(digits);

    // Any scale beyond the limits acts like the limit itself.
    std::int64_t scale = exponent - fractionDigits;
    if (scale > ScaleLimit) scale = ScaleLimit;
    if (scale < -ScaleLimit) scale = -ScaleLimit;

    value = ScaleByPowerOfTen(digits.Value(), static_cast<std::int32_t>(scale));
    if (negative) value = Negate(value);
    return 0;
}

}  // namespace reference
