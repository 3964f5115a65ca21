// Turning an Extended into the text of a result field.
//
// FormatPicture(x, u"00.0000", separator): at least two integer digits, the
// decimal separator, exactly four decimals, no thousands separators, "-" only
// for a value that stays nonzero at four decimals:
//
//   12.34567             -> "12.3457"      -0.00004     -> "00.0000"
//   99.99995             -> "100.0000"     -0 (negative zero) -> "00.0000"
//   1234.56785           -> "1234.5679"    (18 digits end in ...85: the half goes up)
//   999999999999999998.5 -> "999999999999999998.0000"   (ties to even at 18 digits)
//   999999999999999999.5 -> "1E18"         1E20 -> "1E20"   1.5E20 -> "1.5E20"
//   +infinity -> "INF"     -infinity -> "-INF"     NaN -> "NAN"
//
// The text never exceeds 24 characters (LongestResultText). Infinities and
// NaNs are recognised from their bits, denormals count as zero, an unnormal
// (integer bit clear; the unit never makes one) counts as the number its bits
// denote, and every scaling stays in range, so under a word that masks the
// inexact condition nothing here faults. The steps are checked operations
// (app/core/extended_ops.h): where the word in force unmasks the inexact
// condition, an inexact step raises EInvalidOp. No allocation beyond the
// returned string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/extended.h"

// The most significant decimal digits a value is found to: what 64 bits of
// significand always hold.
constexpr int MaxSignificantDigits = 18;

// A value as at most 18 significant decimal digits: 0.d1d2d3... * 10^exponent.
struct DecimalForm {
    static constexpr std::int16_t InfinityExponent = 0x7FFF;
    static constexpr std::int16_t NaNExponent = -0x8000;

    char digits[MaxSignificantDigits + 1] = {};  // "0".."9", most significant first, no trailing "0", NUL-terminated
    int digitCount = 0;
    std::int16_t exponent = 0;
    bool negative = false;

    bool IsInfinity() const { return exponent == InfinityExponent && digitCount == 0; }
    bool IsNaN() const { return exponent == NaNExponent && digitCount == 0; }
};

// Decimals = 9999 means no limit on the decimals; precision caps the
// significant digits (at most 18). Rounds twice: to 18 significant digits
// in Extended (ties to even), then on those digits to `decimals` places with
// halves away from zero. A value that rounds to zero has no digits and no sign.
constexpr int NoDecimalsLimit = 9999;
DecimalForm ToDecimalForm(Extended value, int precision, int decimals);

// The only picture the calculator uses: at least two integer digits, the
// separator and four decimals, "00.0000". The decimals are its one fact;
// its text is checked against them, and its digits and its longest text
// follow from them.
constexpr int ResultDecimals = 4;
constexpr int ResultIntegerDigits = 2;

constexpr std::u16string_view ResultPicture = u"00.0000";
static_assert(ResultPicture.size() == ResultIntegerDigits + 1 + ResultDecimals &&
                  ResultPicture.find(u'.') == ResultIntegerDigits &&
                  ResultPicture.find_first_not_of(u"0.") == std::u16string_view::npos,
              "the picture's text is its digits");

// A sign, the eighteen digits of a value below 10^18 (from there on the
// general form, which is shorter), the separator and the decimals.
constexpr std::size_t LongestResultText = 1 + MaxSignificantDigits + 1 + ResultDecimals;
static_assert(LongestResultText == 24, "the header's promise");

// Requires picture == ResultPicture.
std::u16string FormatPicture(Extended value, std::u16string_view picture, char16_t separator);

// Up to 15 significant digits and an exponent: "1E18", "1.5E20", "-1E20",
// "1.23456789012346E22", "INF", "-INF", "NAN"; zero gives "0". The
// separator stands between the first digit and the others.
std::u16string FormatGeneral(Extended value, char16_t separator);
