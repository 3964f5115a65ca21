#include "numtext/core/picture_format.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "app/core/extended_ops.h"
#include "numtext/core/decimal_scaling.h"
#include "numtext/core/exact_scaling.h"

namespace {

constexpr int SignificantDigits = MaxSignificantDigits;
constexpr Extended TenToThe17 = 1e17L;  // exact, as is 10^18 < 2^64
constexpr Extended TenToThe18 = 1e18L;
constexpr std::uint64_t Integer10To17 = 100000000000000000ull;
constexpr std::uint64_t Integer10To18 = 1000000000000000000ull;

// 19728 / 65536 is just below log10(2), so e * 19728 >> 16 never overshoots
// for positive e; the estimate is corrected below when it falls one short,
// or, for negative e, when it overshoots by one.
int EstimateDecimalExponent(int binaryExponent) { return ((binaryExponent * 19728) >> 16) + 1; }

constexpr std::uint64_t PowerOfTen(int n) { return n == 0 ? 1 : 10 * PowerOfTen(n - 1); }

// How many units of the last decimal make one.
constexpr std::uint64_t DecimalUnits = PowerOfTen(ResultDecimals);

// Below 2^-ZeroCut a value is less than half a unit of the last decimal,
// 10^-ResultDecimals / 2, so its text is zero: the least k with
// 2^k >= 2 * 10^ResultDecimals.
constexpr int LeastPowerOfTwoAtLeast(std::uint64_t n, int k = 0) {
    return (std::uint64_t{1} << k) >= n ? k : LeastPowerOfTwoAtLeast(n, k + 1);
}
constexpr int ZeroCut = LeastPowerOfTwoAtLeast(2 * DecimalUnits);
static_assert((std::uint64_t{1} << ZeroCut) >= 2 * DecimalUnits &&
              (std::uint64_t{1} << (ZeroCut - 1)) < 2 * DecimalUnits);
static_assert(ResultDecimals <= SignificantDigits);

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
    if (m < Integer10To17) {
        --exponent;
        if (!scaled(exponent, m)) return false;
    }
    if (m >= Integer10To18) {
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

// m / Power, halves up; a constant divisor becomes a multiplication.
template <std::uint64_t Power>
std::uint64_t RoundedBy(std::uint64_t m) {
    return (m + Power / 2) / Power;
}

// m / 10^places, halves up, for places 1..18.
std::uint64_t RoundedDivision(std::uint64_t m, int places) {
    switch (places) {
    case 1: return RoundedBy<10ull>(m);
    case 2: return RoundedBy<100ull>(m);
    case 3: return RoundedBy<1000ull>(m);
    case 4: return RoundedBy<10000ull>(m);
    case 5: return RoundedBy<100000ull>(m);
    case 6: return RoundedBy<1000000ull>(m);
    case 7: return RoundedBy<10000000ull>(m);
    case 8: return RoundedBy<100000000ull>(m);
    case 9: return RoundedBy<1000000000ull>(m);
    case 10: return RoundedBy<10000000000ull>(m);
    case 11: return RoundedBy<100000000000ull>(m);
    case 12: return RoundedBy<1000000000000ull>(m);
    case 13: return RoundedBy<10000000000000ull>(m);
    case 14: return RoundedBy<100000000000000ull>(m);
    case 15: return RoundedBy<1000000000000000ull>(m);
    case 16: return RoundedBy<10000000000000000ull>(m);
    case 17: return RoundedBy<100000000000000000ull>(m);
    case 18: return RoundedBy<1000000000000000000ull>(m);
    default: return m;
    }
}

constexpr char TwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes n's decimal digits ending before `end`, at least `minimum` of them;
// returns where they begin.
char16_t* WriteDigits(char16_t* end, std::uint64_t n, int minimum) {
    char16_t* p = end;
    while (n >= 100) {
        const unsigned pair = static_cast<unsigned>(n % 100) * 2;
        n /= 100;
        *--p = static_cast<char16_t>(TwoDigits[pair + 1]);
        *--p = static_cast<char16_t>(TwoDigits[pair]);
    }
    if (n >= 10) {
        *--p = static_cast<char16_t>(TwoDigits[n * 2 + 1]);
        *--p = static_cast<char16_t>(TwoDigits[n * 2]);
    } else {
        *--p = static_cast<char16_t>(u'0' + n);
    }
    while (end - p < minimum) *--p = u'0';
    return p;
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
    const int exponent = e.exponent;

    // 10^17 <= m < 10^18: eighteen digits, the first of them nonzero.
    std::uint64_t integer = e.m;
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

// The text is written straight from m: the digits kept are m rounded, halves
// up, at the fourth decimal, which is what the digits of ToDecimalForm(value,
// 18, 4) give in the picture.
std::u16string FormatPicture(Extended value, std::u16string_view picture, char16_t separator) {
    assert(picture == ResultPicture);
    (void)picture;
    constexpr int Decimals = ResultDecimals;
    // The zero text is the picture itself.
    const auto zero = [separator] {
        std::u16string text(ResultPicture);
        text[ResultIntegerDigits] = separator;
        return text;
    };

    ExtendedBits bits = BitsOf(value);
    const bool negative = bits.negative();
    const Kind kind = Classify(bits);
    if (kind == Kind::Zero || (kind == Kind::Finite && bits.biasedExponent() - ExtendedExponentBias < -ZeroCut))
        return zero();
    if (kind != Kind::Finite) return FormatGeneral(value, separator);

    const Eighteen e = EighteenDigits(bits);
    if (e.exponent > SignificantDigits) return FormatGeneral(value, separator);

    char16_t buffer[32];
    static_assert(LongestResultText <= std::size(buffer));
    char16_t* const end = buffer + 32;
    char16_t* begin;
    const int kept = e.exponent + Decimals;
    if (kept < 0) return zero();
    if (kept >= SignificantDigits) {
        // All eighteen digits stand, then zeros: exponent is 14 to 18.
        char16_t digits[SignificantDigits + Decimals];
        WriteDigits(digits + SignificantDigits, e.m, SignificantDigits);
        for (int i = SignificantDigits; i < SignificantDigits + Decimals; ++i) digits[i] = u'0';
        begin = end;
        for (int i = e.exponent + Decimals - 1; i >= e.exponent; --i) *--begin = digits[i];
        *--begin = separator;
        for (int i = e.exponent - 1; i >= 0; --i) *--begin = digits[i];
        if (negative) *--begin = u'-';
        return {begin, end};
    }
    const std::uint64_t r = RoundedDivision(e.m, SignificantDigits - kept);
    const auto fraction = static_cast<unsigned>(r % DecimalUnits);
    begin = WriteDigits(end, fraction, Decimals);
    *--begin = separator;
    begin = WriteDigits(begin, r / DecimalUnits, ResultIntegerDigits);
    if (negative && r != 0) *--begin = u'-';
    return {begin, end};
}

std::u16string FormatGeneral(Extended value, char16_t separator) {
    ExtendedBits bits = BitsOf(value);
    const bool negative = bits.negative();
    switch (Classify(bits)) {
    case Kind::Zero: return u"0";
    case Kind::Infinity: return negative ? u"-INF" : u"INF";
    case Kind::NaN: return u"NAN";
    case Kind::Finite: break;
    }

    // Fifteen digits, halves up; a carry out of the first gives "1".
    const Eighteen e = EighteenDigits(bits);
    std::uint64_t n = (e.m + 500) / 1000;
    int exponent = e.exponent;
    if (n == 1000000000000000ull) {
        n = 100000000000000ull;
        ++exponent;
    }
    char16_t digits[16];
    WriteDigits(digits + 15, n, 15);
    int count = 15;
    while (count > 1 && digits[count - 1] == u'0') --count;

    char16_t buffer[32];
    char16_t* p = buffer;
    if (negative) *p++ = u'-';
    *p++ = digits[0];
    if (count > 1) {
        *p++ = separator;
        for (int i = 1; i < count; ++i) *p++ = digits[i];
    }
    *p++ = u'E';
    int power = exponent - 1;
    if (power < 0) {
        *p++ = u'-';
        power = -power;
    }
    char16_t* const powerEnd = buffer + 32;
    char16_t* const powerBegin = WriteDigits(powerEnd, static_cast<unsigned>(power), 1);
    p = std::copy(powerBegin, powerEnd, p);
    return {buffer, p};
}
