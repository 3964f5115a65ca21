// The text rules of a result field: reading the shown text back, setting a
// value, and re-writing on a change of focus.
#include <random>

#include "app/extended_ops.h"
#include "extended_testing.h"
#include "numtext/format_settings.h"
#include "numtext/picture_format.h"
#include "numtext/result_text.h"

namespace {

class ResultText : public testing::Test {
protected:
    void SetUp() override { FormatSettings.DecimalSeparator = u'.'; }
    void TearDown() override { FormatSettings = FormatSettingsRecord{}; }
};

TEST_F(ResultText, ValueFromTextReadsShownTexts) {
    const struct {
        const char16_t* text;
        Extended value;
    } cases[] = {
        {u"12.3457", 12.3457L},
        {u"-25.0000", -25.0L},
        {u"00.0000", 0.0L},
        {u"", 0.0L},
        {u"   ", 0.0L},
        {u"\t 5 \r\n", 5.0L},
        {u"(5)", -5.0L},
        {u"(5", 5.0L},        // no closing parenthesis at the end: not negative
        {u"(5)x", 5.0L},
        {u"1.5E20", 1.5E20L},
        {u"1E-5", 1E-5L},
        {u"-1E-5", -1E-5L},
        {u"+7", 7.0L},
        {u"1,234.5", 1234.5L},  // a foreign separator is dropped
        {u"INF", 0.0L},
        {u"-INF", 0.0L},
        {u"NAN", 0.0L},
        {u"1E5000", 0.0L},      // beyond the range of Extended
        {u"1E4933", 0.0L},
        {u"1.2.3", 0.0L},       // no number
        {u"abc", 0.0L},
    };
    for (const auto& c : cases) EXPECT_SAME_EXTENDED(c.value, ValueFromText(c.text)) << Utf8(c.text);
    EXPECT_EQ(0, ReadStatusWord() & (X87ExceptionFlags | X87ErrorSummary));
}

TEST_F(ResultText, ValueFromTextUsesTheCurrentSeparator) {
    FormatSettings.DecimalSeparator = u',';
    EXPECT_SAME_EXTENDED(12.3457L, ValueFromText(u"12,3457"));
    EXPECT_SAME_EXTENDED(123457.0L, ValueFromText(u"12.3457"));
}

TEST_F(ResultText, SettingAValueRewritesOnlyWhenTheNumberDiffers) {
    const struct {
        const char16_t* shown;
        Extended value;
        const char16_t* rewritten;  // nullptr: the text stays
    } cases[] = {
        {u"05.0000", 5.0L, nullptr},
        {u"00.0000", -0.0L, nullptr},
        {u"INF", 0.0L, nullptr},
        {u"-INF", -0.0L, nullptr},
        {u"INF", 5.0L, u"05.0000"},
        {u"00.0000", 12.34567L, u"12.3457"},
        {u"00.0000", -25.0L, u"-25.0000"},
        {u"00.0000", 99.99995L, u"100.0000"},
        {u"00.0000", 123456.78L, u"123456.7800"},
        {u"05.0000", -0.00004L, u"00.0000"},
        {u"00.0000", 1E20L, u"1E20"},
        {u"00.0000", PositiveInfinity(), u"INF"},
        {u"00.0000", NegativeInfinity(), u"-INF"},
        // Equal to the shown number only after rounding: still re-written.
        {u"12.3457", 12.34567L, u"12.3457"},
    };
    for (const auto& c : cases) {
        const auto text = TextForNewValue(c.shown, c.value);
        if (c.rewritten == nullptr) {
            EXPECT_FALSE(text.has_value()) << Utf8(c.shown);
        } else {
            ASSERT_TRUE(text.has_value()) << Utf8(c.shown);
            EXPECT_EQ(Utf8(c.rewritten), Utf8(*text)) << Utf8(c.shown);
        }
    }
}

TEST_F(ResultText, SettingNaNFaultsAndChangesNothing) {
    const Extended nan = ExtendedFromBits(0x7FFF, 0xC000000000000000ull);
    EXPECT_FAULT(TextForNewValue(u"05.0000", nan), EInvalidOp, "Invalid floating point operation");
    EXPECT_EQ(0, ReadStatusWord() & (X87ExceptionFlags | X87ErrorSummary));
}

TEST_F(ResultText, FocusChangeRewritesByTheNumberTheTextReadsAs) {
    EXPECT_EQ("00.0000", Utf8(TextAfterFocusChange(u"INF")));
    EXPECT_EQ("00.0000", Utf8(TextAfterFocusChange(u"-INF")));
    EXPECT_EQ("12.3457", Utf8(TextAfterFocusChange(u"12.3457")));
    EXPECT_EQ("1E20", Utf8(TextAfterFocusChange(u"1E20")));
    // Shown with "," before the separator became ".": the old one is dropped.
    EXPECT_EQ("123457.0000", Utf8(TextAfterFocusChange(u"12,3457")));
}

TEST_F(ResultText, InitialTextFollowsTheSeparator) {
    EXPECT_EQ("00.0000", Utf8(ResultTextOf(0)));
    FormatSettings.DecimalSeparator = u',';
    EXPECT_EQ("00,0000", Utf8(ResultTextOf(0)));
}

// Every picture text of a finite value reads back to a number whose picture
// text is the same text again, with either separator.
TEST_F(ResultText, PictureTextsSurviveTheRoundTrip) {
    std::mt19937_64 random(20261215);
    for (char16_t separator : {u'.', u','}) {
        FormatSettings.DecimalSeparator = separator;
        for (int n = 0; n < 20000; ++n) {
            // Random bits over the whole finite range, and values near the
            // decimal scales that the calculator shows.
            Extended value = ExtendedFromBits(static_cast<std::uint16_t>(random() % 0xFFFF),
                                              random() | 0x8000000000000000ull);
            if (n % 2) value = Multiply(static_cast<Extended>(random() % 100000000), ExtendedFromBits(
                static_cast<std::uint16_t>(ExtendedExponentBias - 30 + random() % 90), 0x8000000000000000ull));
            const std::u16string text = ResultTextOf(value);
            EXPECT_EQ(Utf8(text), Utf8(ResultTextOf(ValueFromText(text)))) << DescribeBits(value);
        }
    }
}

}  // namespace
