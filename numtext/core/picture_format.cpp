#include "numtext/core/picture_format.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>

#include "app/core/extended_ops.h"
#include "numtext/core/decimal_scaling.h"
#include "numtext/core/exact_scaling.h"

namespace {

constexpr int SignificantDigits = MaxSignificantDigits;
constexpr Extended TenToThe17 = 1e17L;  // exact, as is 10^18 < 2^64
constexpr Extended TenToThe18 = 1e18L;

// 19728 / 65536 is just below log10(2), so e * 19728 >> 16 never overshoots
// for positive e; the estimate is corrected below when it falls one short,
// or, for negative e, when it overshoots by one.
int EstimateDecimalExponent(int binaryExponent) { return ((binaryExponent * 19728) >> 16) + 1; }

// 10^0 ... 10^18, all below 2^64.
constexpr std::array<std::uint64_t, SignificantDigits + 1> PowersOfTen() {
    std::array<std::uint64_t, SignificantDigits + 1> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}
constexpr auto PowerOfTen = PowersOfTen();

DecimalForm ZeroForm(std::int16_t exponent = 0) {
    DecimalForm zero;
    zero.exponent = exponent;
    return zero;
}

// What a value is before its digits are sought: a finite nonzero value comes
// normalised (an unnormal to the number its bits denote, exactly; the unit
// refuses it as an operand), zeros and denormals count as zero.
enum class Kind { Zero, Infinity, NaN, Finite };

Kind Classify(ExtendedBits& bits) {
    if (bits.biasedExponent() == 0) return Kind::Zero;
    if (bits.biasedExponent() == 0x7FFF) {
        const bool infinity = bits.significand == 0x8000000000000000ull || (bits.significand >> 63) == 0;
        return infinity ? Kind::Infinity : Kind::NaN;
    }
    if ((bits.significand >> 63) == 0) {
        if (bits.significand == 0) return Kind::Zero;
        const int shift = __builtin_clzll(bits.significand);
        if (bits.biasedExponent() - shift <= 0) return Kind::Zero;  // denormal range
        bits.significand <<= shift;
        bits.signExponent = static_cast<std::uint16_t>(bits.signExponent - shift);
    }
    return Kind::Finite;
}

// The value's 18 significant digits as one integer m, 10^17 <= m < 10^18,
// and its decimal exponent: |value| ~ 0.m * 10^exponent.
struct Eighteen {
    std::uint64_t m;
    int exponent;
};

// The steps: the magnitude scaled by 10^(18 - exponent) with the checked
// operations, rounded to an integer, and corrected by one decade.
Eighteen EighteenBySteps(const ExtendedBits& bits) {
    const Extended magnitude = ExtendedFromBits(bits.signExponent & 0x7FFF, bits.significand);
    int exponent = EstimateDecimalExponent(bits.biasedExponent() - ExtendedExponentBias);
    Extended m = RoundToInteger(ScaleByPowerOfTen(magnitude, SignificantDigits - exponent));
    if (m < TenToThe17) {
        // For a negative binary exponent the estimate can be one too high,
        // which would leave a leading zero: scale again, one decade lower.
        --exponent;
        m = RoundToInteger(ScaleByPowerOfTen(magnitude, SignificantDigits - exponent));
    }
    if (!(m < TenToThe18)) {
        // Rounding an integer again would change nothing: only a quotient needs it.
        m = RoundToInteger(Divide(m, 10));
        ++exponent;
    }
    return {Uint64FromIntegralExtended(m), exponent};
}

// frndint of significand * 2^power, to nearest, ties to even; false beyond
// the integers below 2^64.
bool RoundToIntegerExactly(std::uint64_t significand, int power, std::uint64_t& integer) {
    if (power >= 0) {
        if (power > 0) return false;
        integer = significand;
        return true;
    }
    const int dropped = -power;
    if (dropped > 63) return false;
    std::uint64_t whole = significand >> dropped;
    const std::uint64_t rest = significand & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    integer = whole;
    return true;
}

// The same steps in integers where each is one correctly rounded operation
// (a scale within ±27, exact_scaling.h) and the word rounds to nearest.
bool EighteenInIntegers(const ExtendedBits& bits, Eighteen& out) {
    const int binaryExponent = bits.biasedExponent() - ExtendedExponentBias;
    auto scaled = [&](int exponent, std::uint64_t& m) {
        const int k = SignificantDigits - exponent;
        std::uint64_t significand;
        int power;
        if (k < -exact_scaling::Limit || k > exact_scaling::Limit) return false;
        if (!exact_scaling::Scale(bits.significand, k, significand, power)) return false;
        return RoundToIntegerExactly(significand, power + binaryExponent - 63, m);
    };
    int exponent = EstimateDecimalExponent(binaryExponent);
    std::uint64_t m;
    if (!scaled(exponent, m)) return false;
    if (m < PowerOfTen[17]) {
        --exponent;
        if (!scaled(exponent, m)) return false;
    }
    if (m >= PowerOfTen[18]) {
        // m / 10 rounded to 64 bits keeps at least three bits of the
        // fraction r / 10, which then rounds to nearest even as r / 10 would.
        const std::uint64_t q = m / 10, r = m % 10;
        m = q + ((r > 5 || (r == 5 && (q & 1) != 0)) ? 1 : 0);
        ++exponent;
    }
    out = {m, exponent};
    return true;
}

Eighteen EighteenDigits(const ExtendedBits& bits) {
    Eighteen e;
    if (RoundsToNearestWithoutTraps() && EighteenInIntegers(bits, e)) return e;
    return EighteenBySteps(bits);
}

// Writes n's decimal digits ending before `end`; returns where they begin.
char16_t* WriteDigits(char16_t* end, unsigned n) {
    do {
        *--end = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    } while (n != 0);
    return end;
}

}  // namespace

DecimalForm ToDecimalForm(Extended value, int precision, int decimals) {
    ExtendedBits bits = BitsOf(value);
    const bool negative = bits.negative();
    switch (Classify(bits)) {
    case Kind::Zero: return ZeroForm();
    case Kind::Infinity:
    case Kind::NaN: {
        DecimalForm special;
        const bool infinity = Classify(bits) == Kind::Infinity;
        special.exponent = infinity ? DecimalForm::InfinityExponent : DecimalForm::NaNExponent;
        special.negative = infinity && negative;
        return special;
    }
    case Kind::Finite: break;
    }

    const Eighteen e = EighteenDigits(bits);
    int exponent = e.exponent;
    int kept = exponent + decimals;
    if (kept < 0) return ZeroForm();
    if (kept > precision) kept = precision;

    // m holds d1 ... d18; the first k of them are m / 10^(18 - k), one up
    // where d(k+1) is 5 or more: halves away from zero.
    std::uint64_t digits = e.m;
    int count = SignificantDigits;
    if (kept < SignificantDigits) {
        const std::uint64_t dropped = PowerOfTen[SignificantDigits - kept];
        digits = (e.m + dropped / 2) / dropped;
        count = kept;
        if (digits == PowerOfTen[kept]) {
            // The carry passed d1.
            digits = 1;
            count = 1;
            ++exponent;
        }
    }
    while (count > 0 && digits % 10 == 0) {
        digits /= 10;
        --count;
    }

    DecimalForm form;
    for (int i = count - 1; i >= 0; --i) {
        form.digits[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    form.digitCount = count;
    form.exponent = static_cast<std::int16_t>(exponent);
    form.negative = count > 0 && negative;
    return form;
}

std::u16string FormatPicture(Extended value, std::u16string_view picture, char16_t separator) {
    assert(picture == ResultPicture);
    (void)picture;

    const DecimalForm f = ToDecimalForm(value, SignificantDigits, ResultDecimals);
    if (f.IsInfinity() || f.IsNaN() || f.exponent > SignificantDigits) return FormatGeneral(value, separator);
    const auto digitAt = [&f](int i) { return i < f.digitCount ? static_cast<char16_t>(f.digits[i]) : u'0'; };

    char16_t text[LongestResultText];
    char16_t* p = text;
    if (f.negative) *p++ = u'-';
    // The separator stands after digit e, which may be 0 or less.
    const int e = f.exponent;
    if (e >= 1 && f.digitCount > 0) {
        for (int i = e; i < ResultIntegerDigits; ++i) *p++ = u'0';
        for (int i = 0; i < e; ++i) *p++ = digitAt(i);
    } else {
        for (int i = 0; i < ResultIntegerDigits; ++i) *p++ = u'0';
    }
    *p++ = separator;
    for (int place = 0; place < ResultDecimals; ++place) *p++ = e + place < 0 ? u'0' : digitAt(e + place);
    return {text, p};
}

std::u16string FormatGeneral(Extended value, char16_t separator) {
    const DecimalForm f = ToDecimalForm(value, 15, NoDecimalsLimit);
    if (f.IsInfinity()) return f.negative ? u"-INF" : u"INF";
    if (f.IsNaN()) return u"NAN";
    if (f.digitCount == 0) return u"0";

    // A sign, fifteen digits, the separator, "E-" and at most four digits.
    char16_t text[32];
    char16_t* p = text;
    if (f.negative) *p++ = u'-';
    *p++ = static_cast<char16_t>(f.digits[0]);
    if (f.digitCount > 1) {
        *p++ = separator;
        for (int i = 1; i < f.digitCount; ++i) *p++ = static_cast<char16_t>(f.digits[i]);
    }
    *p++ = u'E';
    int power = f.exponent - 1;
    if (power < 0) {
        *p++ = u'-';
        power = -power;
    }
    char16_t powerDigits[8];
    p = std::copy(WriteDigits(std::end(powerDigits), static_cast<unsigned>(power)), std::end(powerDigits), p);
    return {text, p};
}
