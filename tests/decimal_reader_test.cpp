// Field text reading: grammar, error positions, exact values and faults.
// Expected bits of the inexact cases come from tools/reference_reader.py, a
// model of the same steps in exact rational arithmetic.
#include "numtext/core/decimal_reader.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/core/extended_ops.h"
#include "extended_testing.h"
#include "tests/reference/reference.h"

namespace {

struct ReadCase {
    const char16_t* text;
    std::int32_t position;
    Extended value;  // for accepted texts
};

Extended Bits(std::uint16_t signExponent, std::uint64_t significand) {
    return ExtendedFromBits(signExponent, significand);
}

TEST(ParseDecimalText, AcceptsNumbersWithExactValues) {
    const ReadCase cases[] = {
        {u"0", 0, 0.0L},
        {u"12.5", 0, 12.5L},
        {u"+7", 0, 7.0L},
        {u"   42", 0, 42.0L},
        {u".5", 0, 0.5L},
        {u"5.", 0, 5.0L},
        {u".", 0, 0.0L},
        {u"-.", 0, -0.0L},
        {u"-0", 0, -0.0L},
        {u"e5", 0, 0.0L},
        {u"1E+3", 0, 1000.0L},
        {u"2.5e-1", 0, 0.25L},
        {u"-12.50", 0, -12.5L},
        {u"0.1", 0, 0x1.999999999999999ap-4L},  // the nearest Extended
        // One unit in the last place below the nearest Extended: V rounds.
        {u"3.14159265358979323846", 0, Bits(0x4000, 0xC90FDAA22168C234)},
        {u"1e5120", 0, PositiveInfinity()},
        {u"-1e6000", 0, NegativeInfinity()},
        {u"0e6000", 0, 0.0L},
        {u"1e-5120", 0, 0.0L},
        {u"-1e-5120", 0, -0.0L},
        {u"1e-4940", 0, Bits(0x0000, 0x0000000663278E62)},  // denormal
        {u"1e-4950", 0, Bits(0x0000, 0x0000000000000003)},
        {u"1e4931", 0, Bits(0x7FFB, 0xAC23C22116CBF8A3)},
        // 2^64 - 1 is the last exact V; the next digit rounds.
        {u"18446744073709551615", 0, 0xFFFFFFFFFFFFFFFFp0L},
        {u"184467440737095516155", 0, Bits(0x4042, 0x9FFFFFFFFFFFFFFF)},
        {u"123456789012345678901234567890", 0, Bits(0x405F, 0xC77487FB61B9F076)},
        {u"1.18973149535723176502e4932", 0, Bits(0x7FFE, 0xFFFFFFFFFFFFFFFC)},
        // The fast path's integer rounding carries out of the 64 bits:
        // 5902958103587056517 * 5^2 lies within half a unit below 2^67.
        {u"5902958103587056517e2", 0, 0x1p69L},
        // Exponents of any length: no wrap-around.
        {u"1e999999999999", 0, PositiveInfinity()},
        {u"1e-999999999999", 0, 0.0L},
        {u"1e99999999999999999999999999999999", 0, PositiveInfinity()},
        {u"1e9999999999999999999", 0, PositiveInfinity()},  // 21 units: past 2^63 as an integer
        {u"-1e-9999999999999999999", 0, -0.0L},
        // Nineteen digits whose first sixteen times 10^8 come within 10^5 of
        // 2^64: the next three digits carry into the upper 64 bits.
        {u"963510336457997300.1", 0, 963510336457997300.1L},
    };
    for (const ReadCase& c : cases) {
        Extended value = -1;
        EXPECT_EQ(c.position, ParseDecimalText(c.text, value)) << Shown(c.text);
        EXPECT_SAME_EXTENDED(c.value, value) << Shown(c.text);
    }
}

TEST(ParseDecimalText, RejectsAtThePositionWhereReadingStopped) {
    const ReadCase cases[] = {
        {u"", 1, 0},        {u"42 ", 3, 0},    {u"\t42", 1, 0}, {u"-", 2, 0},    {u"+", 2, 0},    {u"   ", 4, 0},
        {u"1e", 3, 0},      {u"1e-", 4, 0},    {u"E", 2, 0},    {u"1,5", 2, 0},  {u"1..5", 3, 0}, {u"1.5e2x", 6, 0},
        {u"0x10", 2, 0},    {u"$10", 1, 0},    {u"- 5", 2, 0},  {u"1e+", 4, 0},  {u"1ee5", 3, 0}, {u"--1", 2, 0},
        {u"1\u00A0", 2, 0}, {u"\u0661", 1, 0}, {u"inf", 1, 0},  {u"1e5.", 4, 0}, {u"12-", 3, 0},
    };
    for (const ReadCase& c : cases) {
        Extended value;
        EXPECT_EQ(c.position, ParseDecimalText(c.text, value)) << Shown(c.text);
    }
}

TEST(ParseDecimalText, RejectedTextLeavesTheUnsignedUnscaledDigits) {
    Extended value;
    EXPECT_EQ(6, ParseDecimalText(u"-12.5x", value));
    EXPECT_SAME_EXTENDED(125.0L, value);
}

TEST(ParseDecimalText, NullTextAndEmbeddedZeroEndTheText) {
    Extended value = 7;
    EXPECT_EQ(1, ParseDecimalText(nullptr, 0, value));
    EXPECT_SAME_EXTENDED(0.0L, value);

    const char16_t withZero[] = {u'1', u'2', 0, u'x'};
    EXPECT_EQ(0, ParseDecimalText(withZero, 4, value));
    EXPECT_SAME_EXTENDED(12.0L, value);
}

TEST(ParseDecimalText, LongFractionEntersTheScaleInFull) {
    // A point, 199 zeros, a 1 and e0: the digit 1 scaled by 10^-200.
    std::u16string text = u"." + std::u16string(199, u'0') + u"1e0";
    Extended value;
    ASSERT_EQ(0, ParseDecimalText(text, value));
    EXPECT_SAME_EXTENDED(Bits(0x3D66, 0xC3F490AA77BD60FC), value);  // as 1e-200 reads
}

TEST(ParseDecimalText, OverflowIsAFault) {
    Extended value;
    EXPECT_FAULT(ParseDecimalText(u"1e5119", value), EOverflow, "Floating point overflow");
    EXPECT_FAULT(ParseDecimalText(u"-2e4932", value), EOverflow, "Floating point overflow");
    // The digits overflow while accumulating, although the scale would
    // bring the value back into range.
    std::u16string longFraction = u"1." + std::u16string(4935, u'0');
    EXPECT_FAULT(ParseDecimalText(longFraction, value), EOverflow, "Floating point overflow");
    // The unit is reset after the fault: the next reading is exact.
    EXPECT_EQ(0, ParseDecimalText(u"0.1", value));
    EXPECT_SAME_EXTENDED(0x1.999999999999999ap-4L, value);
}

TEST(ParseDecimalText, AccumulationOverflowsExactlyWhenTheDigitsPassTheLargestExtended) {
    // 4933 digits: 10^4932 fits, a 2 in front of 4932 zeros does not.
    Extended value;
    std::u16string fits = u"1" + std::u16string(4932, u'0');
    EXPECT_EQ(0, ParseDecimalText(fits, value));
    EXPECT_TRUE(IsFinite(value));
    std::u16string beyond = u"2" + std::u16string(4932, u'0');
    EXPECT_FAULT(ParseDecimalText(beyond, value), EOverflow, "Floating point overflow");
}

// With the inexact condition unmasked an inexact step raises its fault,
// while an exact one does not.
TEST(ParseDecimalText, UnmaskedInexactConditionFaultsOnlyWhereAStepRounds) {
    Extended value;
    {
        TemporaryControlWord inexactUnmasked(CalculatorControlWord & ~X87Inexact);
        EXPECT_EQ(0, ParseDecimalText(u"12.5", value));
        EXPECT_SAME_EXTENDED(12.5L, value);
        // Last: the fault resets the unit to the calculator's word.
        EXPECT_FAULT(ParseDecimalText(u"0.1", value), EInvalidOp, "Invalid floating point operation");
    }
    // Past 2^64 the digits go on in the unit, checked: 10^23 = 5^23 * 2^23
    // is exact, while the 21 digits of 123...901 need 67 bits.
    {
        TemporaryControlWord inexactUnmasked(CalculatorControlWord & ~X87Inexact);
        EXPECT_EQ(0, ParseDecimalText(u"100000000000000000000000", value));
        EXPECT_SAME_EXTENDED(0x1.52D02C7E14AF68p+76L, value);
        EXPECT_FAULT(ParseDecimalText(u"123456789012345678901", value), EInvalidOp, "Invalid floating point operation");
    }
}

namespace {

// "-12.34e5" from its parts: the sign, the digits, the point after pointAt
// of them (a text may start or end with the point) and the exponent.
std::string ExponentText(bool negative, const std::string& digits, int pointAt, int exponent) {
    std::string text = negative ? "-" : "";
    text.append(digits, 0, static_cast<std::size_t>(pointAt))
        .append(".")
        .append(digits, static_cast<std::size_t>(pointAt))
        .append("e")
        .append(std::to_string(exponent));
    return text;
}

}  // namespace

// Where V stays exact and the scale is at most 27, the value is rounded once
// and must be the nearest Extended, which strtold gives.
TEST(ParseDecimalText, ShortTextsReadAsTheNearestExtended) {
    std::mt19937_64 random(20261215);
    for (int n = 0; n < 20000; ++n) {
        const int digitCount = 1 + static_cast<int>(random() % 19);
        std::string digits;
        for (int i = 0; i < digitCount; ++i) digits += static_cast<char>('0' + random() % 10);
        const int pointAt = static_cast<int>(random() % (digitCount + 1));
        const int exponent = static_cast<int>(random() % 41) - 20;
        const std::string text = ExponentText(random() % 2 != 0, digits, pointAt, exponent);
        const int scale = exponent - (digitCount - pointAt);
        if (scale < -27 || scale > 27) continue;

        Extended value;
        ASSERT_EQ(0, ParseDecimalText(std::u16string(text.begin(), text.end()), value)) << text;
        EXPECT_SAME_EXTENDED(std::strtold(text.c_str(), nullptr), value) << text;
    }
}

// The reader against its definition done step by step on the unit
// (tests/reference/reference.h): the same position and bits, or the same
// fault.
std::string Outcome(std::int32_t (*read)(const char16_t*, std::size_t, Extended&), const std::string& narrow) {
    const std::u16string text(narrow.begin(), narrow.end());
    try {
        Extended value;
        const std::int32_t stop = read(text.data(), text.size(), value);
        return std::to_string(stop) + " " + DescribeBits(value);
    } catch (const EOverflow&) {
        return "overflow";
    } catch (const EInvalidOp&) {
        return "invalid";
    } catch (const EUnderflow&) {
        return "underflow";
    }
}

using Reader = std::int32_t (*)(const char16_t*, std::size_t, Extended&);
const Reader Ours = static_cast<Reader>(ParseDecimalText);

// A digit string of `count` digits, the first not zero.
std::string RandomDigits(std::mt19937_64& random, int count) {
    std::string digits = std::to_string(1 + random() % 9);
    for (int i = 1; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// The first text that the reader and the steps read differently, with
// both outcomes; empty when there is none.
std::string FirstDifference(const std::vector<std::string>& texts) {
    const auto found = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
        return Outcome(reference::ParseDecimalText, text) != Outcome(Ours, text);
    });
    if (found == texts.end()) return {};
    return *found + ": steps " + Outcome(reference::ParseDecimalText, *found) + ", ours " + Outcome(Ours, *found);
}

// Short and long digits, scales over the whole range and at its ends.
TEST(ParseDecimalText, ScalesOverTheWholeRangeGiveTheStepsBits) {
    std::mt19937_64 random(20261218);
    std::vector<std::string> texts = {"1e28",
                                      "1e-28",
                                      "9999999999999999999e4913",
                                      "9999999999999999999e4914",
                                      "1e-4931",
                                      "1e-4932",
                                      "18446744073709551615e-4950",
                                      "123456789012345678901234e-4970",
                                      "1e4932",
                                      "-1e-4951",
                                      "5e-5119",
                                      "5e5119"};
    for (int n = 0; n < 20000; ++n) {
        const std::string digits = RandomDigits(random, 1 + static_cast<int>(random() % 40));
        const int pointAt = static_cast<int>(random() % (digits.size() + 1));
        const int exponent =
            n % 4 == 0 ? static_cast<int>(random() % 400) - 200 : static_cast<int>(random() % 10300) - 5150;
        texts.push_back(ExponentText(random() % 2 != 0, digits, pointAt, exponent));
    }
    EXPECT_EQ("", FirstDifference(texts));
}

// Every rounding mode at each of the three precisions, with the
// calculator's traps. Under each word the reader must round as the unit
// does: V leaves the integers at 2^64, 2^53 or 2^24, so the digits around
// each edge are read, and random texts with scales within +-40.
constexpr std::uint16_t Precisions[] = {X87Precision64, X87Precision53, 0x0000};
constexpr std::uint16_t Roundings[] = {0x0000, 0x0400, 0x0800, 0x0C00};  // nearest, down, up, toward zero

std::vector<std::string> EdgeAndRandomTexts() {
    std::vector<std::string> texts;
    for (const char* edge : {"16777215", "16777216", "16777217", "167772151", "167772159", "9007199254740991",
                             "9007199254740992", "9007199254740993", "90071992547409919", "18446744073709551615",
                             "18446744073709551616", "184467440737095516155", "184467440737095516159"}) {
        for (const char* around : {"", ".5", "e-3", "1", "9e1"}) texts.push_back(std::string(edge) + around);
        texts.push_back(std::string("-0.") + edge);
    }
    std::mt19937_64 random(20261220);
    for (int n = 0; n < 4000; ++n) {
        const std::string digits = RandomDigits(random, 1 + static_cast<int>(random() % 30));
        const int pointAt = static_cast<int>(random() % (digits.size() + 1));
        texts.push_back(ExponentText(random() % 2 != 0, digits, pointAt, static_cast<int>(random() % 81) - 40));
    }
    return texts;
}

TEST(ParseDecimalText, UnderEveryRoundingAndPrecisionGivesTheUnitsSteps) {
    const std::vector<std::string> texts = EdgeAndRandomTexts();
    for (const std::uint16_t precision : Precisions) {
        for (const std::uint16_t rounding : Roundings) {
            const auto word = static_cast<std::uint16_t>(
                (CalculatorControlWord & ~(X87PrecisionField | X87RoundingField)) | precision | rounding);
            TemporaryControlWord other(word);
            EXPECT_EQ("", FirstDifference(texts)) << "under the word " << std::hex << word;
        }
    }
}

// The reader keeps V in an integer only while the word's significand holds
// it: under 53 bits 9007199254740993 (2^53 + 1) rounds to even, down; under
// 24 bits 16777217 (2^24 + 1) does.
TEST(ParseDecimalText, NarrowerPrecisionsRoundTheDigitsPastTheirEdge) {
    Extended value;
    {
        TemporaryControlWord double53(
            static_cast<std::uint16_t>((CalculatorControlWord & ~X87PrecisionField) | X87Precision53));
        ASSERT_EQ(0, ParseDecimalText(u"9007199254740993", value));
        EXPECT_SAME_EXTENDED(0x1p53L, value);
    }
    {
        TemporaryControlWord single24(static_cast<std::uint16_t>(CalculatorControlWord & ~X87PrecisionField));
        ASSERT_EQ(0, ParseDecimalText(u"16777217", value));
        EXPECT_SAME_EXTENDED(0x1p24L, value);
    }
    ASSERT_EQ(0, ParseDecimalText(u"9007199254740993", value));
    EXPECT_SAME_EXTENDED(9007199254740993.0L, value);
}

// A word loaded straight into the unit (fldcw), as system code or another
// library may load one: nothing of the environment hears of it, so the
// reader must take the word in force from the unit itself. The word in
// force before is loaded again, flags cleared, at the end.
class DirectlyLoadedWord {
public:
    explicit DirectlyLoadedWord(std::uint16_t word) : saved_(ReadControlWord()) { Load(word); }
    ~DirectlyLoadedWord() { Load(saved_); }
    DirectlyLoadedWord(const DirectlyLoadedWord&) = delete;
    DirectlyLoadedWord& operator=(const DirectlyLoadedWord&) = delete;

    static void Load(std::uint16_t word) { __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(word)); }

private:
    std::uint16_t saved_;
};

// 53-bit and 24-bit precision with every condition masked, the words that
// Windows gives a new thread and that a graphics library may leave behind.
constexpr std::uint16_t Masked53 = 0x127F, Masked24 = 0x107F;

TEST(ParseDecimalText, FollowsAWordLoadedBehindTheEnvironmentsBack) {
    const std::vector<std::string> texts = EdgeAndRandomTexts();
    for (const std::uint16_t word : {Masked53, Masked24}) {
        DirectlyLoadedWord loaded(word);
        EXPECT_EQ("", FirstDifference(texts)) << "under the word " << std::hex << word;
    }
    Extended value;
    {
        DirectlyLoadedWord loaded(Masked53);
        ASSERT_EQ(0, ParseDecimalText(u"9007199254740993", value));
        EXPECT_SAME_EXTENDED(0x1p53L, value);  // 2^53 + 1 rounds to even, down
    }
    {
        DirectlyLoadedWord loaded(Masked24);
        ASSERT_EQ(0, ParseDecimalText(u"16777217", value));
        EXPECT_SAME_EXTENDED(0x1p24L, value);
    }
}

// The x87 word belongs to a thread: a second thread that loads its own
// word reads by that word, whatever this thread's word is.
TEST(ParseDecimalText, OnAnotherThreadFollowsThatThreadsWord) {
    const std::vector<std::string> texts = EdgeAndRandomTexts();
    for (const std::uint16_t word : {Masked53, Masked24}) {
        std::string difference = "not run";
        std::uint16_t ownWord = 0;
        std::thread reader([&] {
            DirectlyLoadedWord::Load(word);
            ownWord = ReadControlWord();
            difference = FirstDifference(texts);
        });
        reader.join();
        ASSERT_EQ(word, ownWord | X87ReservedControlBit);
        EXPECT_EQ("", difference) << "on a thread under the word " << std::hex << word;
    }
    EXPECT_EQ(CalculatorControlWord, ReadControlWord() & ~X87ReservedControlBit) << "this thread's word stays";
}

// With the underflow condition unmasked a quotient below the normal range
// raises its fault, one just inside it does not: the unit's unchecked
// chain must leave such quotients to the checked one.
TEST(ParseDecimalText, UnmaskedUnderflowFaultsWhereTheQuotientLeavesTheNormalRange) {
    constexpr std::uint16_t UnderflowUnmasked = CalculatorControlWord & ~X87Underflow;
    // Each reading under the word of its own: a fault resets the unit to
    // the calculator's word.
    auto under = [](Reader read, const char* text) {
        TemporaryControlWord word(UnderflowUnmasked);
        return Outcome(read, text);
    };
    for (const char* text : {"1e-4931", "9.9e-4932", "1e-4932", "1e-4940", "123e-4950", "-5e-4945"}) {
        const std::string steps = under(reference::ParseDecimalText, text);
        ASSERT_EQ(steps, under(Ours, text)) << text;
    }
    EXPECT_EQ("0 ", under(Ours, "1e-4931").substr(0, 2));  // accepted, normal
    EXPECT_EQ("underflow", under(Ours, "1e-4932"));
}

// Twenty digits and more: every split of the digits by the point, leading
// zeros that keep V below 2^64, values past it, signs and exponents.
TEST(ParseDecimalText, ManyDigitsGiveTheStepsBits) {
    std::mt19937_64 random(20261219);
    std::vector<std::string> texts = {
        "18446744073709551615",      "18446744073709551616",      "99999999999999999999",   "00000000000000000001234",
        "-0.0000000000000000000001", "12345678901234567890123e5", "+1844674407370955161.6", "9999999999999999999999.9"};
    for (int n = 0; n < 40000; ++n) {
        const int digitCount = 20 + static_cast<int>(random() % 20);
        std::string digits;
        const int zeros = n % 5 == 0 ? static_cast<int>(random() % 6) : 0;
        for (int i = 0; i < digitCount; ++i)
            digits += static_cast<char>(i < zeros ? '0' : i == zeros ? '1' + random() % 9 : '0' + random() % 10);
        const int pointAt = static_cast<int>(random() % (digitCount + 2));  // one past the end: no point
        const int sign = static_cast<int>(random() % 3);
        std::string text = sign == 0 ? "" : sign == 1 ? "-" : "+";
        if (pointAt > digitCount)
            text += digits;
        else
            text.append(digits, 0, pointAt).append(".").append(digits, pointAt);
        if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
        texts.push_back(text);
    }
    EXPECT_EQ("", FirstDifference(texts));
}

}  // namespace
