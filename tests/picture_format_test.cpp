// Result texts by the picture "00.0000", and the decimal form behind them.
// Each value is the Extended nearest to the decimal literal (the compiler
// rounds literals correctly).
#include "numtext/core/picture_format.h"

#include <algorithm>

#include "app/core/fp_environment.h"
#include "app/core/fp_faults.h"
#include "extended_testing.h"

namespace {

Extended NaN() { return ExtendedFromBits(0x7FFF, 0xC000000000000000ull); }

struct PictureCase {
    Extended value;
    const char16_t* withPoint;
    const char16_t* withComma;
};

const PictureCase PictureCases[] = {
    {0.0L, u"00.0000", u"00,0000"},
    {1.0L, u"01.0000", u"01,0000"},
    {5.5L, u"05.5000", u"05,5000"},
    {12.34567L, u"12.3457", u"12,3457"},
    {-12.34567L, u"-12.3457", u"-12,3457"},
    // Held just below the half, yet its 18 digits end in ...85: up.
    {1234.56785L, u"1234.5679", u"1234,5679"},
    {0.00025L, u"00.0003", u"00,0003"},
    {0.00005L, u"00.0001", u"00,0001"},
    {0.000049999L, u"00.0000", u"00,0000"},
    // Either side of 2^-15, both far below the half.
    {0x1.fffffffffffffffep-16L, u"00.0000", u"00,0000"},
    {-0x1p-15L, u"00.0000", u"00,0000"},
    {-0.00004L, u"00.0000", u"00,0000"},
    {-0.0L, u"00.0000", u"00,0000"},
    {99.99995L, u"100.0000", u"100,0000"},
    {123456.78L, u"123456.7800", u"123456,7800"},
    {-25.0L, u"-25.0000", u"-25,0000"},
    // Only 18 significant digits survive.
    {1234567890123456.789L, u"1234567890123456.7900", u"1234567890123456,7900"},
    // A tie at the 18th digit goes to the even neighbour.
    {999999999999999998.5L, u"999999999999999998.0000", u"999999999999999998,0000"},
    {999999999999999999.0L, u"999999999999999999.0000", u"999999999999999999,0000"},
    {999999999999999999.5L, u"1E18", u"1E18"},
    {1E20L, u"1E20", u"1E20"},
    {1.5E20L, u"1.5E20", u"1,5E20"},
    {-1E20L, u"-1E20", u"-1E20"},
    {12345678901234567890123.0L, u"1.23456789012346E22", u"1,23456789012346E22"},
    {1E-30L, u"00.0000", u"00,0000"},
    {0x1p-16400L, u"00.0000", u"00,0000"},  // denormal
    {-0x1p-16400L, u"00.0000", u"00,0000"},
    {0x1.fffffffffffffffep16383L, u"1.18973149535723E4932", u"1,18973149535723E4932"},
    {PositiveInfinity(), u"INF", u"INF"},
    {NegativeInfinity(), u"-INF", u"-INF"},
    {NaN(), u"NAN", u"NAN"},
    // Unnormals (integer bit clear) are invalid operands to the unit: they
    // must neither fault nor count as NaN, but read as the number they denote.
    {ExtendedFromBits(0x4002, 0x4000000000000000ull), u"04.0000", u"04,0000"},  // 2^62 * 2^(3-63)
    {ExtendedFromBits(0xC000, 0x6000000000000000ull), u"-01.5000", u"-01,5000"},
    {ExtendedFromBits(0x4041, 0x0000000000000001ull), u"08.0000", u"08,0000"},  // 1 * 2^3
    {ExtendedFromBits(0xC005, 0x0000000000000001ull), u"00.0000", u"00,0000"},  // -2^-57
    {ExtendedFromBits(0x0001, 0x4000000000000000ull), u"00.0000", u"00,0000"},  // a denormal's value
    {ExtendedFromBits(0x7FFE, 0x0000000000000000ull), u"00.0000", u"00,0000"},  // pseudo-zero
};

TEST(FormatPicture, WritesTheResultTextWithEitherSeparator) {
    for (const PictureCase& c : PictureCases) {
        EXPECT_EQ(c.withPoint, FormatPicture(c.value, ResultPicture, u'.')) << DescribeBits(c.value);
        EXPECT_EQ(c.withComma, FormatPicture(c.value, ResultPicture, u',')) << DescribeBits(c.value);
    }
}

// The longest text: a sign, eighteen integer digits, the separator and the
// decimals; one more digit and the general form takes over.
TEST(FormatPicture, NeverExceedsTheLongestText) {
    std::size_t longest = 0;
    for (const PictureCase& c : PictureCases)
        longest = std::max(longest, FormatPicture(c.value, ResultPicture, u'.').size());
    const std::u16string text = FormatPicture(-999999999999999998.5L, ResultPicture, u'.');
    EXPECT_EQ(u"-999999999999999998.0000", text);
    EXPECT_EQ(LongestResultText, text.size());
    EXPECT_LE(longest, LongestResultText);
    EXPECT_EQ(u"-1E18", FormatPicture(-999999999999999999.5L, ResultPicture, u'.'));
}

TEST(FormatPicture, NeverFaultsAndLeavesTheUnitClean) {
    for (const PictureCase& c : PictureCases) FormatPicture(c.value, ResultPicture, u'.');
    EXPECT_EQ(0, ReadStatusWord() & X87ErrorSummary);
}

// The integer digits stand for the steps only where the word masks the
// inexact condition: with it unmasked the steps run, and their inexact
// product raises the fault (the unit is reset to the calculator's word).
TEST(FormatPicture, UnmaskedInexactConditionTakesTheSteps) {
    TemporaryControlWord inexactUnmasked(CalculatorControlWord & ~X87Inexact);
    EXPECT_FAULT(FormatPicture(12.34567L, ResultPicture, u'.'), EInvalidOp, "Invalid floating point operation");
}

TEST(ToDecimalForm, RoundsTwiceAndDropsTrailingZeros) {
    const struct {
        Extended value;
        int precision, decimals;
        const char* digits;
        int exponent;
        bool negative;
    } cases[] = {
        {1234.56785L, 18, 4, "12345679", 4, false},
        {99.99995L, 18, 4, "1", 3, false},  // the carry passes the first digit
        {-12.34567L, 18, 4, "123457", 2, true},
        {0.00004L, 18, 4, "", -4, false},  // rounds to zero: no digits, no sign
        {-0.00004L, 18, 4, "", -4, false},
        {0.0009L, 18, 2, "", 0, false},  // k < 0
        {0.5L, 18, 0, "1", 1, false},    // k = 0 and a half: "1", exponent up
        {0.4L, 18, 0, "", 0, false},
        {1E20L, 15, NoDecimalsLimit, "1", 21, false},
        {12345678901234567890123.0L, 15, NoDecimalsLimit, "123456789012346", 23, false},
        {0.1L, 18, NoDecimalsLimit, "1", 0, false},
        // The exponent estimate is one too high for these binary exponents:
        // the first digit must still be nonzero.
        {0x1p-16374L, 15, NoDecimalsLimit, "860698404636696", -4929, false},
        {-0x1p-16364L, 18, NoDecimalsLimit, "88135516634797664", -4926, true},
    };
    for (const auto& c : cases) {
        const DecimalForm form = ToDecimalForm(c.value, c.precision, c.decimals);
        EXPECT_STREQ(c.digits, form.digits) << DescribeBits(c.value);
        EXPECT_EQ(c.exponent, form.exponent) << DescribeBits(c.value);
        EXPECT_EQ(c.negative, form.negative) << DescribeBits(c.value);
    }
}

TEST(ToDecimalForm, EncodesSpecialValuesFromTheirBits) {
    EXPECT_TRUE(ToDecimalForm(PositiveInfinity(), 18, 4).IsInfinity());
    EXPECT_FALSE(ToDecimalForm(PositiveInfinity(), 18, 4).negative);
    EXPECT_TRUE(ToDecimalForm(NegativeInfinity(), 18, 4).negative);
    // An exponent of all ones with a clear integer bit counts as infinity too.
    EXPECT_TRUE(ToDecimalForm(ExtendedFromBits(0x7FFF, 0x1234), 18, 4).IsInfinity());
    const DecimalForm nan = ToDecimalForm(ExtendedFromBits(0xFFFF, 0xC000000000000001ull), 18, 4);
    EXPECT_TRUE(nan.IsNaN());
    EXPECT_FALSE(nan.negative);
    EXPECT_EQ(0x7FFF, ToDecimalForm(PositiveInfinity(), 18, 4).exponent);
    EXPECT_EQ(-0x8000, nan.exponent);
}

TEST(FormatGeneral, WritesFifteenDigitsAndAnExponent) {
    EXPECT_EQ(u"1E18", FormatGeneral(1E18L, u'.'));
    EXPECT_EQ(u"-1.5E20", FormatGeneral(-1.5E20L, u'.'));
    EXPECT_EQ(u"1.23456789012346E22", FormatGeneral(12345678901234567890123.0L, u'.'));
    EXPECT_EQ(u"1.25E-5", FormatGeneral(0.0000125L, u'.'));
    EXPECT_EQ(u"1E-4000", FormatGeneral(1E-4000L, u'.'));
    EXPECT_EQ(u"8.60698404636696E-4930", FormatGeneral(0x1p-16374L, u'.'));  // no leading "0."
    EXPECT_EQ(u"0", FormatGeneral(0.0L, u'.'));
    EXPECT_EQ(u"-1,5E20", FormatGeneral(-1.5E20L, u','));
}

}  // namespace
