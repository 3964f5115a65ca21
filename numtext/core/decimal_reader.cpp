#include "numtext/core/decimal_reader.h"

#include <cstring>

#include "app/core/extended_ops.h"
#include "app/core/fp_environment.h"
#include "numtext/core/decimal_scaling.h"
#include "numtext/core/power_tables.h"

namespace {

// The zero code unit that ends a text is no digit.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Beyond any scale that matters yet far from overflow, so that an exponent
// of any length stays exact in sign and in which side of the limits it lies.
constexpr std::int64_t ExponentCap = std::int64_t{1} << 52;

// The largest integer below which every integer, and so every step
// V * 10 + d, is exact under the word in force: 2^p - 1 for a p-bit
// significand. The reserved precision setting counts as the narrowest.
std::uint64_t LargestExactInteger(std::uint16_t word) {
    switch (word & X87PrecisionField) {
    case X87Precision64: return ~std::uint64_t{0};
    case X87Precision53: return (std::uint64_t{1} << 53) - 1;
    default: return (std::uint64_t{1} << 24) - 1;
    }
}

// From here on the unit's unchecked steps could overflow: V stays below
// 10^4900 for this many digits (each step rounds by less than 2^-23, which
// cannot make up the missing factor of 10^32).
constexpr std::uint32_t UncheckedDigits = 4900;

// V of the steps: an integer while it stays exact, so that no step can
// round, then the unit's own steps from the first digit that could. Those
// are the unit's instructions either way; unchecked ones give the checked
// ones' bits wherever nothing unmasked can be raised, which holds while V is
// far from overflow and the word masks the inexact condition (no other
// condition can arise from V * 10 + d).
class DigitValue {
public:
    DigitValue(std::uint64_t largestExact, bool inexactMasked)
        : largestExact_(largestExact),
          largestTimesTen_(largestExact / 10),
          uncheckedLeft_(inexactMasked ? UncheckedDigits : 0) {}

    void Take(unsigned digit) {
        if (!inUnit_) {
            // small_ * 10 + digit <= largestExact_, without wrapping round.
            if (small_ < largestTimesTen_ || (small_ == largestTimesTen_ && digit <= largestExact_ % 10)) {
                small_ = small_ * 10 + digit;
                return;
            }
            unit_ = static_cast<Extended>(small_);  // exact: below 2^p
            inUnit_ = true;
        }
        if (uncheckedLeft_ != 0) {
            --uncheckedLeft_;
            unit_ = unit_ * 10 + digit;
        } else {
            unit_ = Add(Multiply(unit_, 10), digit);
        }
    }

    Extended Value() const { return inUnit_ ? unit_ : static_cast<Extended>(small_); }

    // V * 10^scale and the sign, as the definition gives them. One factor
    // (|scale| < 32) on an operand far inside the range can raise nothing
    // but the inexact condition, so where the word masks it the unit's
    // unchecked instruction stands for the checked one.
    Extended Scaled(std::int32_t scale, bool negative) const {
        Extended result;
        const std::int32_t n = scale < 0 ? -scale : scale;
        if (n < 32 && uncheckedLeft_ != 0) {
            result = Value();
            if (scale > 0) result = result * PowersOfTenSmall[n];
            if (scale < 0) result = result / PowersOfTenSmall[n];
        } else {
            result = ScaleByPowerOfTen(Value(), scale);
        }
        return negative ? -result : result;
    }

private:
    const std::uint64_t largestExact_, largestTimesTen_;
    std::uint64_t small_ = 0;
    bool inUnit_ = false;
    std::uint32_t uncheckedLeft_;
    Extended unit_ = 0;
};

}  // namespace

std::int32_t ParseDecimalText(const char16_t* text, std::size_t length, Extended& value) {
    value = ExtendedFromUint64(0);  // +0
    if (text == nullptr) return 1;

    std::size_t i = 0;
    // The unit at i, or the zero unit that ends the text: the end needs no
    // test of its own.
    auto peek = [&]() -> char16_t { return i < length ? text[i] : u'\0'; };
    // Positions are 1-based; a text of 2^31 code units is beyond any field.
    auto stopHere = [&] { return static_cast<std::int32_t>(i + 1); };

    while (peek() == u' ') ++i;
    bool negative = false;
    if (peek() == u'-' || peek() == u'+') {
        negative = peek() == u'-';
        ++i;
    }
    if (peek() == 0) return stopHere();

    DigitValue digits(LargestExactInteger(LoadedControlWord), (LoadedControlWord & X87Inexact) != 0);
    std::int64_t fractionDigits = 0;
    for (char16_t c; IsDigit(c = peek()); ++i) digits.Take(c - u'0');
    if (peek() == u'.') {
        ++i;
        for (char16_t c; IsDigit(c = peek()); ++i, ++fractionDigits) digits.Take(c - u'0');
    }

    std::int64_t exponent = 0;
    if (peek() == u'E' || peek() == u'e') {
        ++i;
        bool exponentNegative = false;
        if (peek() == u'-' || peek() == u'+') {
            exponentNegative = peek() == u'-';
            ++i;
        }
        if (!IsDigit(peek())) {
            value = digits.Value();
            return stopHere();
        }
        for (char16_t c; IsDigit(c = peek()); ++i)
            if (exponent < ExponentCap) exponent = exponent * 10 + (c - u'0');
        if (exponentNegative) exponent = -exponent;
    }

    if (peek() != 0) {
        value = digits.Value();
        return stopHere();
    }

    // Any scale beyond the limits acts like the limit itself.
    std::int64_t scale = exponent - fractionDigits;
    if (scale > ScaleLimit) scale = ScaleLimit;
    if (scale < -ScaleLimit) scale = -ScaleLimit;
    value = digits.Scaled(static_cast<std::int32_t>(scale), negative);
    return 0;
}
