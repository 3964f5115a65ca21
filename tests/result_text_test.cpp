// The text rules of a result field: reading the shown text back, setting a
// value, and re-writing on a change of focus.
#include "numtext/core/result_text.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/core/extended_ops.h"
#include "extended_testing.h"
#include "numtext/core/picture_format.h"
#include "tests/reference/big_integer.h"

namespace {

TEST(ResultText, ValueFromTextReadsShownTexts) {
    const struct {
        const char16_t* text;
        Extended value;
    } cases[] = {
        // clang-format off
        {u"12.3457", 12.3457L},
        {u"-25.0000", -25.0L},
        {u"00.0000", 0.0L},
        {u"", 0.0L},
        {u"   ", 0.0L},
        {u"\t 5 \r\n", 5.0L},
        {u"(5)", -5.0L},
        {u"(5", 5.0L},  // no closing parenthesis at the end: not negative
        {u"(5)x", 5.0L},
        {u"1.5E20", 1.5E20L},
        {u"1.5e20", 1.5E20L},
        {u"1E-5", 1E-5L},
        {u"1e-5", 1E-5L},
        {u"-1E-5", -1E-5L},
        {u"+7", 7.0L},
        {u"1,234.5", 1234.5L},  // a foreign separator is dropped
        {u"INF", PositiveInfinity()},  // the texts of the infinities read as them
        {u"-INF", NegativeInfinity()},
        {u" INF ", PositiveInfinity()},
        {u"INFINITY", 0.0L},
        {u"NAN", 0.0L},
        {u"1E5000", 0.0L},  // beyond the range of Extended
        {u"1E4933", 0.0L},
        {u"1-5", 15.0L},  // a minus that follows no E is dropped
        {u"1.2.3", 0.0L},  // no number
        {u"abc", 0.0L},
        // clang-format on
    };
    for (const auto& c : cases) EXPECT_SAME_EXTENDED(c.value, ValueFromText(c.text, u'.')) << Shown(c.text);
    EXPECT_EQ(0, ReadStatusWord() & (X87ExceptionFlags | X87ErrorSummary));
}

TEST(ResultText, ValueFromTextUsesTheGivenSeparator) {
    EXPECT_SAME_EXTENDED(12.3457L, ValueFromText(u"12,3457", u','));
    EXPECT_SAME_EXTENDED(123457.0L, ValueFromText(u"12.3457", u','));
}

TEST(ResultText, SettingAValueRewritesOnlyWhenTheNumberDiffers) {
    const struct {
        const char16_t* shown;
        char16_t shownWith;
        Extended value;
        const char16_t* rewritten;  // nullptr: the text stays
    } cases[] = {
        {u"05.0000", u'.', 5.0L, nullptr},
        {u"00.0000", u'.', -0.0L, nullptr},
        {u"INF", u'.', PositiveInfinity(), nullptr},
        {u"-INF", u'.', NegativeInfinity(), nullptr},
        // A zero error is no infinite one.
        {u"INF", u'.', 0.0L, u"00.0000"},
        {u"-INF", u'.', -0.0L, u"00.0000"},
        {u"INF", u'.', NegativeInfinity(), u"-INF"},
        {u"INF", u'.', 5.0L, u"05.0000"},
        {u"00.0000", u'.', 12.34567L, u"12.3457"},
        {u"00.0000", u'.', -25.0L, u"-25.0000"},
        {u"00.0000", u'.', 99.99995L, u"100.0000"},
        {u"00.0000", u'.', 123456.78L, u"123456.7800"},
        {u"05.0000", u'.', -0.00004L, u"00.0000"},
        {u"00.0000", u'.', 1E20L, u"1E20"},
        {u"00.0000", u'.', PositiveInfinity(), u"INF"},
        {u"00.0000", u'.', NegativeInfinity(), u"-INF"},
        // Equal to the shown number only after rounding: still re-written.
        {u"12.3457", u'.', 12.34567L, u"12.3457"},
        // Read with the separator it was written with, written with the one in force.
        {u"12,5000", u',', 12.5L, nullptr},
        {u"12,5000", u',', 12.25L, u"12.2500"},
    };
    for (const auto& c : cases) {
        const auto text = TextForNewValue(c.shown, c.shownWith, c.value, u'.');
        if (c.rewritten == nullptr) {
            EXPECT_FALSE(text.has_value()) << Shown(c.shown);
        } else {
            ASSERT_TRUE(text.has_value()) << Shown(c.shown);
            EXPECT_EQ(c.rewritten, *text) << Shown(c.shown);
        }
    }
}

TEST(ResultText, SettingNaNFaultsAndChangesNothing) {
    const Extended nan = ExtendedFromBits(0x7FFF, 0xC000000000000000ull);
    EXPECT_FAULT(TextForNewValue(u"05.0000", u'.', nan, u'.'), EInvalidOp, "Invalid floating point operation");
    EXPECT_EQ(0, ReadStatusWord() & (X87ExceptionFlags | X87ErrorSummary));
}

// A change of focus writes the text again and never changes its number.
TEST(ResultText, FocusChangeKeepsTheNumberAndTakesTheSeparatorInForce) {
    const struct {
        const char16_t* shown;
        char16_t shownWith, separator;
        const char16_t* after;
    } cases[] = {
        {u"INF", u'.', u'.', u"INF"},           {u"-INF", u',', u'.', u"-INF"},
        {u"12.3457", u'.', u'.', u"12.3457"},   {u"1E20", u'.', u'.', u"1E20"},
        {u"12,3457", u',', u'.', u"12.3457"},   {u"12.3457", u'.', u',', u"12,3457"},
        {u"-00,0183", u',', u'.', u"-00.0183"}, {u"1,5E20", u',', u'.', u"1.5E20"},
        {u"00,0000", u',', u'.', u"00.0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.after, TextAfterFocusChange(c.shown, c.shownWith, c.separator)) << Shown(c.shown);
}

TEST(ResultText, InitialTextFollowsTheSeparator) {
    EXPECT_EQ(u"00.0000", ResultTextOf(0, u'.'));
    EXPECT_EQ(u"00,0000", ResultTextOf(0, u','));
}

// Every picture text reads back to a number whose picture text is the same
// text again, with either separator.
TEST(ResultText, PictureTextsSurviveTheRoundTrip) {
    std::mt19937_64 random(20261215);
    for (char16_t separator : {u'.', u','}) {
        for (int n = 0; n < 20000; ++n) {
            // Random bits over the whole finite range, and values near the
            // decimal scales that the calculator shows.
            Extended value =
                ExtendedFromBits(static_cast<std::uint16_t>(random() % 0xFFFF), random() | 0x8000000000000000ull);
            if (n % 2)
                value = Multiply(static_cast<Extended>(random() % 100000000),
                                 ExtendedFromBits(static_cast<std::uint16_t>(ExtendedExponentBias - 30 + random() % 90),
                                                  0x8000000000000000ull));
            const std::u16string text = ResultTextOf(value, separator);
            EXPECT_EQ(text, ResultTextOf(ValueFromText(text, separator), separator)) << DescribeBits(value);
        }
        for (const Extended infinity : {PositiveInfinity(), NegativeInfinity()}) {
            const std::u16string text = ResultTextOf(infinity, separator);
            EXPECT_EQ(text, ResultTextOf(ValueFromText(text, separator), separator));
        }
    }
}

// Whether `read` is the decimal text's number rounded once to the nearest
// Extended, ties to even. The text is a picture text written with ".":
// [-]digits[.digits][E[-]digits]. With D the text's number and s * 2^q the
// read value, D must lie between the midpoints to the neighbours
// (4s - 2) * 2^(q-2) and (4s + 2) * 2^(q-2) (the lower one nearer, (4s - 1),
// where s is the smallest significand of its binade), on one only when s is
// even.
::testing::AssertionResult IsTheTextsNumberRounded(const std::u16string& text, Extended read) {
    big::Limbs digits;
    int exponent = 0;
    bool negative = false, zero = true;
    std::size_t i = 0;
    if (text[i] == u'-') negative = ++i != 0;
    for (bool fraction = false; i < text.size() && text[i] != u'E'; ++i) {
        if (text[i] == u'.') {
            fraction = true;
            continue;
        }
        const auto digit = static_cast<std::uint64_t>(text[i] - u'0');
        digits = big::Add(big::Multiply(digits, big::FromU64(10)), big::FromU64(digit));
        zero = zero && digit == 0;
        if (fraction) --exponent;
    }
    if (i < text.size())
        exponent += std::stoi(std::string(text.begin() + static_cast<std::ptrdiff_t>(i) + 1, text.end()));

    const ExtendedBits bits = BitsOf(read);
    auto failure = [&] { return ::testing::AssertionFailure() << Shown(text) << " read as " << DescribeBits(read); };
    if (zero || bits.biasedExponent() == 0) {
        if (zero && IsZero(read)) return ::testing::AssertionSuccess();
        return failure() << ": a zero on one side only";
    }
    if (!IsFinite(read) || bits.negative() != negative) return failure() << ": not finite, or the wrong sign";

    const int q = bits.biasedExponent() - ExtendedExponentBias - 63;
    const bool lowestOfBinade = bits.significand == 0x8000000000000000ull;
    // Everything times 10^max(0, -exponent) * 2^max(0, 2 - q), so all are integers.
    const int tens = exponent < 0 ? -exponent : 0, twos = q < 2 ? 2 - q : 0;
    const big::Limbs number = big::ShiftLeft(big::Multiply(digits, big::PowerOfTen(exponent + tens)), twos);
    auto midpoint = [&](int offset) {
        const big::Limbs fourS = big::ShiftLeft(big::FromU64(bits.significand), 2);
        big::Limbs m = offset > 0 ? big::Add(fourS, big::FromU64(static_cast<std::uint64_t>(offset))) : fourS;
        if (offset < 0) big::SubtractInPlace(m, big::FromU64(static_cast<std::uint64_t>(-offset)));
        return big::Multiply(big::ShiftLeft(m, q - 2 + twos), big::PowerOfTen(tens));
    };
    const int belowHigh = big::Compare(number, midpoint(2));
    const int aboveLow = big::Compare(number, midpoint(lowestOfBinade ? -1 : -2));
    const bool even = (bits.significand & 1) == 0;
    if (belowHigh < 0 && aboveLow > 0) return ::testing::AssertionSuccess();
    if ((belowHigh == 0 || aboveLow == 0) && even) return ::testing::AssertionSuccess();
    return failure() << ": not the nearest Extended";
}

// The texts the picture makes of values near 10^16 to 10^18, where the
// integer digits fill most of the significand, and of values in the general
// form up to the largest Extended, read back as their exact numbers rounded
// once; a value that is its text's number reads back as itself, so that
// setting it again leaves the text (and its selection) alone.
TEST(ResultText, PictureTextsReadBackAsTheirNumbersRoundedOnce) {
    std::mt19937_64 random(20261221);
    struct Case {
        Extended value;
        bool textIsItsNumber;  // when it is shown without an exponent
    };
    std::vector<Case> cases = {{999999999999999998.0L, true},
                               {8741889633526311.25L, true},
                               {0x1.fffffffffffffffep+59L, false},
                               {LargestExtended(), false},
                               {1e18L, false},
                               {0x1p-14L, false}};
    for (int n = 0; n < 6000; ++n) {
        const std::uint64_t significand = random() | 0x8000000000000000ull;
        const int kind = n % 4;
        // 2^50 to 2^60: sixteen to eighteen integer digits, of any bits or an
        // integer; sixteenths, which four decimals hold, where the picture's
        // eighteen digits keep all four; then the general form.
        const int exponent = kind == 3   ? 60 + static_cast<int>(random() % 16300)
                             : kind == 2 ? 30 + static_cast<int>(random() % 16)
                                         : 50 + static_cast<int>(random() % 10);
        std::uint64_t kept = significand;
        if (kind == 1) kept &= ~std::uint64_t{0} << (63 - exponent);
        if (kind == 2) kept &= ~std::uint64_t{0} << (63 - exponent - 4);
        const Extended value = ExtendedFromBits(static_cast<std::uint16_t>(ExtendedExponentBias + exponent), kept);
        cases.push_back({n % 8 == 7 ? Negate(value) : value, kind == 1 || kind == 2});
    }
    for (const Case& c : cases) {
        const std::u16string text = ResultTextOf(c.value, u'.');
        const Extended read = ValueFromText(text, u'.');
        ASSERT_TRUE(IsTheTextsNumberRounded(text, read));
        if (c.textIsItsNumber && text.find(u'E') == std::u16string::npos) {
            ASSERT_EQ(DescribeBits(c.value), DescribeBits(read)) << Shown(text);
        }
        std::u16string comma = text;
        std::replace(comma.begin(), comma.end(), u'.', u',');
        ASSERT_EQ(DescribeBits(read), DescribeBits(ValueFromText(comma, u','))) << Shown(comma);
    }
}

}  // namespace

namespace {

// Typing into a result field never changes it; this is which keys beep.
TEST(ResultText, RefusesKeysThatCannotBelongToANumber) {
    const struct {
        const char16_t* text;
        std::size_t start, end;
        char16_t key;
        bool refused;
    } cases[] = {
        // clang-format off
        {u"12.3457", 0, 0, u'\r', true},
        {u"12.3457", 7, 7, u'a', true},
        {u"12.3457", 7, 7, u'.', true},  // the separator too
        {u"12.3457", 7, 7, u',', true},
        {u"12.3457", 7, 7, u' ', true},
        {u"12.3457", 0, 7, u'\x03', false},  // Ctrl+C
        {u"12.3457", 0, 0, u'\b', false},
        {u"12.3457", 0, 0, u'\x7F', false},  // Ctrl+Backspace
        {u"12.3457", 7, 7, u'5', false},
        {u"12.3457", 0, 0, u'(', false},
        {u"12.3457", 0, 0, u'-', false},  // a sign at the start of a text without one
        {u"12.3457", 1, 1, u'-', true},
        {u"12.3457", 1, 1, u'+', true},
        {u"-25.0000", 0, 0, u'-', true},   // the text has a sign already
        {u"-25.0000", 0, 3, u'+', false},  // over a selection from the start
        {u"-25.0000", 1, 3, u'+', true},
        {u"-25.0000", 0, 0, u'5', true},  // before the leading sign
        {u"+25.0000", 0, 0, u'5', true},
        {u"-25.0000", 0, 0, u')', true},
        {u"-25.0000", 0, 1, u'5', false},
        {u"-25.0000", 1, 1, u'5', false},
        {u"", 0, 0, u'+', false},
        {u"", 0, 0, u'5', false},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.refused, RefusesKey(c.text, c.start, c.end, c.key))
            << Shown(c.text) << " [" << c.start << "," << c.end << ") key " << static_cast<int>(c.key);
}

}  // namespace
