#include "numtext/core/decimal_reader.h"

#include "app/core/extended_ops.h"
#include "app/core/fp_environment.h"
#include "numtext/core/decimal_scaling.h"

namespace {

// The zero code unit that ends a text is no digit.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Beyond any scale that matters yet far from overflow, so that an exponent
// of any length stays exact in sign and in which side of the limits it lies.
constexpr std::int64_t ExponentCap = std::int64_t{1} << 52;

// Where V stops being an integer: every integer up to 2^p - 1 is exact
// with a p-bit significand, and so is every step V * 10 + d up to there.
struct ExactDigits {
    std::uint64_t tenth;  // (2^p - 1) div 10: below it, V * 10 + d is exact
    unsigned lastDigit;   // (2^p - 1) mod 10: at it, a digit up to this one is
};
constexpr ExactDigits ExactDigitsBelow(std::uint64_t largest) { return {largest / 10, unsigned(largest % 10)}; }
// One entry a precision setting (bits 8 and 9 of the word: 24, reserved,
// 53, 64 bits); the reserved one counts as the narrowest.
constexpr ExactDigits ExactDigitsOf[4] = {
    ExactDigitsBelow((std::uint64_t{1} << 24) - 1), ExactDigitsBelow((std::uint64_t{1} << 24) - 1),
    ExactDigitsBelow((std::uint64_t{1} << 53) - 1), ExactDigitsBelow(~std::uint64_t{0})};
static_assert(X87Precision53 >> 8 == 2 && X87Precision64 >> 8 == 3);

// The unit's unchecked steps stand for its checked ones only where nothing
// unmasked can be raised: the word masks the inexact condition, and no
// step can overflow or leave the normal range. The digits keep V below
// 10^k for k digits (each step rounds by less than 2^-23, far too little to
// make up a factor of ten). V leaves the integers below 2^64 < 10^20, so it
// stays far from overflow for UncheckedDigits digits in the unit; its
// scaling by 10^n then stays below 10^4931 (a product, for 20 + k + n <=
// UncheckedScale) or at 10^-4931 or more (a quotient of V >= 1, for
// n <= UncheckedScale). Every factor of the chain is at least 1, so each
// step lies between V and the result.
constexpr std::int64_t UncheckedDigits = 4900;
constexpr std::int64_t UncheckedScale = 4931;

// V of the steps: an integer while it stays exact, so that no step can
// round, then the unit's own steps from the first digit that could.
class DigitValue {
public:
    DigitValue(const ExactDigits& exact, bool inexactMasked, bool toNearest)
        : exact_(exact), inexactMasked_(inexactMasked), toNearest_(toNearest) {}

    void Take(unsigned digit) {
        if (!inUnit_) {
            // small_ * 10 + digit <= 2^p - 1, tested without wrapping round.
            if (small_ < exact_.tenth || (small_ == exact_.tenth && digit <= exact_.lastDigit)) {
                small_ = small_ * 10 + digit;
                return;
            }
            unit_ = static_cast<Extended>(small_);  // exact: below 2^p
            inUnit_ = true;
        }
        if (inexactMasked_ && ++inUnitDigits_ <= UncheckedDigits) {
            unit_ = unit_ * 10;
            // V came into the unit at (2^p - 10) / 10 or more, so from its
            // third step on V * 10 is past 2^(p + 4): its unit is 32 or more,
            // and rounding to nearest takes V * 10 + d back to V * 10.
            if (inUnitDigits_ <= 2 || !toNearest_) unit_ = unit_ + digit;
        } else {
            unit_ = Add(Multiply(unit_, 10), digit);
        }
    }

    Extended Value() const { return inUnit_ ? unit_ : static_cast<Extended>(small_); }

    // V * 10^scale by the definition's chain of factors
    // (ScaleByPowerOfTen), then the sign.
    Extended Scaled(std::int32_t scale, bool negative) const {
        const std::int64_t n = scale < 0 ? -std::int64_t{scale} : scale;
        const bool unchecked = inexactMasked_ && inUnitDigits_ <= UncheckedDigits &&
                               (scale < 0 ? n : 20 + inUnitDigits_ + n) <= UncheckedScale;
        Extended result = Value();
        if (!unchecked) {
            result = ScaleByPowerOfTen(result, scale);
        } else {
            ForEachPowerOfTenFactor(n,
                                    [&](Extended factor) { result = scale > 0 ? result * factor : result / factor; });
        }
        return negative ? -result : result;
    }

private:
    const ExactDigits& exact_;
    const bool inexactMasked_, toNearest_;
    std::uint64_t small_ = 0;
    bool inUnit_ = false;
    std::int64_t inUnitDigits_ = 0;  // counted while the unchecked steps are allowed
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

    // The word in force on this thread decides where V stops being exact
    // and whether the unit's unchecked steps may stand for the checked ones.
    const std::uint16_t word = ReadControlWord();
    DigitValue digits(ExactDigitsOf[(word & X87PrecisionField) >> 8], (word & X87Inexact) != 0,
                      (word & X87RoundingField) == X87RoundToNearest);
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
