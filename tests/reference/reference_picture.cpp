// The result picture as steps: see reference.h.
#include "app/core/extended_ops.h"
#include "numtext/core/decimal_scaling.h"
#include "tests/reference/reference.h"

namespace {

constexpr int SignificantDigits = 18;
constexpr Extended TenToThe17 = 1e17L;  // exact, as is 10^18 < 2^64
constexpr Extended TenToThe18 = 1e18L;

// 19728 / 65536 is just below log10(2), so e * 19728 >> 16 never overshoots
// for positive e; the estimate is corrected below when it falls one short,
// or, for negative e, when it overshoots by one.
int EstimateDecimalExponent(int binaryExponent) { return ((binaryExponent * 19728) >> 16) + 1; }

DecimalForm ZeroForm(std::int16_t exponent = 0) {
    DecimalForm zero;
    zero.exponent = exponent;
    return zero;
}

// Drops trailing zeros of the first `count` digits; a form of no digits
// carries no sign.
DecimalForm FinishForm(const char* digits, int count, int exponent, bool negative) {
    while (count > 0 && digits[count - 1] == '0') --count;
    DecimalForm form;
    for (int i = 0; i < count; ++i) form.digits[i] = digits[i];
    form.digitCount = count;
    form.exponent = static_cast<std::int16_t>(exponent);
    form.negative = count > 0 && negative;
    return form;
}

}  // namespace

namespace reference {

DecimalForm ToDecimalForm(Extended value, int precision, int decimals) {
    ExtendedBits bits = BitsOf(value);
    const bool negative = bits.negative();

    if (bits.biasedExponent() == 0) return ZeroForm();  // zeros and denormals
    if (bits.biasedExponent() == 0x7FFF) {
        const bool infinity = bits.significand == 0x8000000000000000ull || (bits.significand >> 63) == 0;
        DecimalForm special;
        special.exponent = infinity ? DecimalForm::InfinityExponent : DecimalForm::NaNExponent;
        special.negative = infinity && negative;
        return special;
    }
    if ((bits.significand >> 63) == 0) {
        // An unnormal: the unit refuses it as an operand (invalid operation),
        // so it is normalised first, exactly, to the number its bits denote.
        if (bits.significand == 0) return ZeroForm();
        const int shift = __builtin_clzll(bits.significand);
        if (bits.biasedExponent() - shift <= 0) return ZeroForm();  // denormal range
        bits.significand <<= shift;
        bits.signExponent = static_cast<std::uint16_t>(bits.signExponent - shift);
        value = ExtendedFromBits(bits.signExponent, bits.significand);
    }

    int exponent = EstimateDecimalExponent(bits.biasedExponent() - ExtendedExponentBias);
    Extended m = RoundToInteger(ScaleByPowerOfTen(AbsoluteValue(value), SignificantDigits - exponent));
    if (m < TenToThe17) {
        // For a negative binary exponent the estimate can be one too high,
        // which would leave a leading zero: scale again, one decade lower.
        --exponent;
        m = RoundToInteger(ScaleByPowerOfTen(AbsoluteValue(value), SignificantDigits - exponent));
    }
    if (!(m < TenToThe18)) {
        // Rounding an integer again would change nothing: only a quotient needs it.
        m = RoundToInteger(Divide(m, 10));
        ++exponent;
    }

    // 10^17 <= m < 10^18 now: eighteen digits, the first of them nonzero.
    std::uint64_t integer = Uint64FromIntegralExtended(m);
    char digits[SignificantDigits + 1] = {};
    for (int i = SignificantDigits - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + integer % 10);
        integer /= 10;
    }

    int kept = exponent + decimals;
    if (kept < 0) return ZeroForm();
    if (kept > precision) kept = precision;
    if (kept >= SignificantDigits) return FinishForm(digits, SignificantDigits, exponent, negative);

    if (digits[kept] >= '5') {
        // Halves go away from zero; a carry out of the first digit gives "1".
        int i = kept - 1;
        while (i >= 0 && digits[i] == '9') --i;
        if (i < 0) {
            digits[0] = '1';
            return FinishForm(digits, 1, exponent + 1, negative);
        }
        ++digits[i];
        return FinishForm(digits, i + 1, exponent, negative);
    }
    return FinishForm(digits, kept, exponent, negative);
}

std::u16string FormatPicture(Extended value, char16_t separator) {
    constexpr int Decimals = 4;

    const DecimalForm f = ToDecimalForm(value, SignificantDigits, Decimals);
    if (f.IsInfinity() || f.IsNaN() || f.exponent > SignificantDigits) return FormatGeneral(value, separator);

    auto digitAt = [&](int i) { return i < f.digitCount ? static_cast<char16_t>(f.digits[i]) : u'0'; };

    std::u16string text;  // at most 24 characters; a short one needs no allocation
    if (f.negative) text += u'-';

    const int e = f.exponent;
    if (e >= 1 && f.digitCount > 0) {
        if (e == 1) text += u'0';
        for (int i = 0; i < e; ++i) text += digitAt(i);
    } else {
        text += u"00";
    }

    text += separator;

    // The four digits after the point, which stands after digit e (e may be <= 0).
    for (int place = 0; place < Decimals; ++place) {
        const int index = e + place;
        text += index < 0 ? u'0' : digitAt(index);
    }
    return text;
}

std::u16string FormatGeneral(Extended value, char16_t separator) {
    const DecimalForm f = ToDecimalForm(value, 15, NoDecimalsLimit);
    if (f.IsInfinity()) return f.negative ? u"-INF" : u"INF";
    if (f.IsNaN()) return u"NAN";
    if (f.digitCount == 0) return u"0";

    std::u16string text;
    if (f.negative) text += u'-';
    text += static_cast<char16_t>(f.digits[0]);
    if (f.digitCount > 1) {
        text += separator;
        for (int i = 1; i < f.digitCount; ++i) text += static_cast<char16_t>(f.digits[i]);
    }
    text += u'E';
    int power = f.exponent - 1;
    if (power < 0) {
        text += u'-';
        power = -power;
    }
    char buffer[8];
    int length = 0;
    do {
        buffer[length++] = static_cast<char>('0' + power % 10);
        power /= 10;
    } while (power > 0);
    while (length > 0) text += static_cast<char16_t>(buffer[--length]);
    return text;
}

}  // namespace reference
