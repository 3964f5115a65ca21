// The fast reader against its steps, and the picture against the picture in
// exact arithmetic (tests/reference/): every short text over the reader's
// alphabet, and pseudo-random texts and bit patterns. Same bits, positions,
// faults, texts.
#include <cstdio>
#include <random>
#include <string>

#include "app/core/extended_ops.h"
#include "app/core/fp_environment.h"
#include "app/core/fp_faults.h"
#include "extended_testing.h"
#include "numtext/core/decimal_reader.h"
#include "numtext/core/picture_format.h"
#include "tests/reference/exact_picture.h"
#include "tests/reference/reference.h"

namespace {

// Position, or -1 for the overflow fault; the value's bits.
struct Outcome {
    std::int32_t position;
    ExtendedBits bits;
    bool operator==(const Outcome&) const = default;
};

template <typename Read>
Outcome Run(Read read, const char16_t* text, std::size_t length) {
    Extended value = -1;
    try {
        const std::int32_t position = read(text, length, value);
        return {position, BitsOf(value)};
    } catch (const EOverflow&) {
        return {-1, {}};
    }
}

std::string Describe(const Outcome& o) {
    return std::to_string(o.position) + " " + DescribeBits(ExtendedFromBits(o.bits.signExponent, o.bits.significand));
}

::testing::AssertionResult SameReading(const char16_t* text, std::size_t length) {
    const Outcome fast =
        Run(static_cast<std::int32_t (*)(const char16_t*, std::size_t, Extended&)>(ParseDecimalText), text, length);
    const Outcome steps = Run(reference::ParseDecimalText, text, length);
    if (fast == steps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Shown(std::u16string_view(text, length)) << ": fast " << Describe(fast)
                                         << ", steps " << Describe(steps);
}

// Natively every text of up to six characters (36 million); under Wine,
// where each x87 step is emulated, up to four.
// The random samples are a tenth as large there.
#ifdef _WIN32
constexpr int SweepLength = 4;
constexpr int Samples = 10;
#else
constexpr int SweepLength = 6;
constexpr int Samples = 100;
#endif

TEST(ReferenceAgreement, EveryShortTextReadsAsTheStepsReadIt) {
    constexpr char16_t Alphabet[] = u"0123456789.,eE+- x";
    constexpr int Letters = sizeof Alphabet / sizeof Alphabet[0] - 1;
    int failures = 0;
    long long texts = 0;
    for (int length = 0; length <= SweepLength && failures < 10; ++length) {
        int index[SweepLength] = {};
        char16_t text[SweepLength] = {};
        for (int i = 0; i < length; ++i) text[i] = Alphabet[0];
        while (failures < 10) {
            ++texts;
            const auto same = SameReading(text, static_cast<std::size_t>(length));
            if (!same) {
                ++failures;
                ADD_FAILURE() << same.message();
            }
            int i = length - 1;
            while (i >= 0 && index[i] == Letters - 1) {
                index[i] = 0;
                text[i] = Alphabet[0];
                --i;
            }
            if (i < 0) break;
            text[i] = Alphabet[++index[i]];
        }
    }
    long long expected = 0;
    for (long long n = 1, length = 0; length <= SweepLength; ++length, n *= Letters) expected += n;
    EXPECT_EQ(expected, texts);
}

TEST(ReferenceAgreement, RandomTextsReadAsTheStepsReadThem) {
    std::mt19937_64 random(20270103);
    const char* pieces[] = {"", "-", "+", " ", "  -"};
    for (int n = 0; n < 3000 * Samples; ++n) {
        std::string text = pieces[random() % 5];
        const int digitCount = static_cast<int>(random() % 26);
        const int leadingZeros = random() % 4 == 0 ? static_cast<int>(random() % 30) : 0;
        text.append(static_cast<std::size_t>(leadingZeros), '0');
        const int pointAt = static_cast<int>(random() % (digitCount + 2));
        for (int i = 0; i < digitCount; ++i) {
            if (i == pointAt) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        switch (random() % 5) {
        case 0: break;
        case 1: text += "e" + std::to_string(static_cast<int>(random() % 71) - 35); break;
        case 2: text += "E" + std::to_string(static_cast<int>(random() % 10241) - 5120); break;
        case 3: text += "e+" + std::to_string(random() % 50); break;
        default: text += static_cast<char>(" x.e"[random() % 4]); break;
        }
        const std::u16string wide(text.begin(), text.end());
        ASSERT_TRUE(SameReading(wide.data(), wide.size()));
    }
}

// The picture, the general form and three decimal forms against the picture
// in exact arithmetic under the same control word.
::testing::AssertionResult SamePictures(Extended value, std::uint16_t word = CalculatorControlWord) {
    const exact::Picture exact(BitsOf(value).signExponent, BitsOf(value).significand, word);
    for (const char16_t separator : {u'.', u','}) {
        const std::u16string fast = FormatPicture(value, ResultPicture, separator);
        const std::u16string fastGeneral = FormatGeneral(value, separator);
        if (fast != exact.Text(separator) || fastGeneral != exact.General(separator))
            return ::testing::AssertionFailure()
                   << DescribeBits(value) << ": fast " << Shown(fast) << " " << Shown(fastGeneral) << ", exact "
                   << Shown(exact.Text(separator)) << " " << Shown(exact.General(separator));
    }
    for (const auto& [precision, decimals] : {std::pair{18, 4}, std::pair{15, NoDecimalsLimit}, std::pair{18, 0}}) {
        const DecimalForm fast = ToDecimalForm(value, precision, decimals);
        const exact::Form form = exact.DecimalForm(precision, decimals);
        if (fast.digits != form.digits || fast.digitCount != static_cast<int>(form.digits.size()) ||
            fast.exponent != form.exponent || fast.negative != form.negative)
            return ::testing::AssertionFailure()
                   << DescribeBits(value) << " at precision " << precision << ", decimals " << decimals << ": fast "
                   << fast.digits << " e" << fast.exponent << (fast.negative ? " -" : "") << ", exact " << form.digits
                   << " e" << form.exponent << (form.negative ? " -" : "");
    }
    return ::testing::AssertionSuccess();
}

TEST(ReferenceAgreement, RandomPatternsGiveTheExactTexts) {
    std::mt19937_64 random(20270104);
    for (int n = 0; n < 2000 * Samples; ++n) {
        std::uint64_t significand = random();
        if (n % 7 != 0) significand |= 0x8000000000000000ull;
        auto signExponent = static_cast<std::uint16_t>(random());
        // Mostly the picture's own range, where its fast path works.
        if (n % 4 != 0)
            signExponent = static_cast<std::uint16_t>((signExponent & 0x8000) | (16383 - 30 + random() % 200));
        ASSERT_TRUE(SamePictures(ExtendedFromBits(signExponent, significand)));
    }
}

// Values next to the roundings: decimals with four places and a half, read.
TEST(ReferenceAgreement, HalvesAndCarriesGiveTheExactTexts) {
    std::mt19937_64 random(20270105);
    for (int n = 0; n < 1000 * Samples; ++n) {
        std::string text = std::to_string(random() % 100000000000ull);
        text.insert(text.size() > 4 ? text.size() - 4 : 0, ".");
        text += random() % 2 ? "5" : "49999999999999999999";
        text += "e" + std::to_string(static_cast<int>(random() % 41) - 20);
        const std::u16string wide(text.begin(), text.end());
        Extended value;
        ASSERT_EQ(0, reference::ParseDecimalText(wide.data(), wide.size(), value));
        for (const Extended v :
             {value, Negate(value), ExtendedFromBits(BitsOf(value).signExponent, BitsOf(value).significand + 1),
              ExtendedFromBits(BitsOf(value).signExponent, BitsOf(value).significand - 1)})
            ASSERT_TRUE(SamePictures(v));
    }
}

// Toward zero, down, up; 53-bit and 24-bit significands.
constexpr std::uint16_t OtherControlWords[] = {0x1F32, 0x1732, 0x1B32, 0x1232, 0x1032};

// Whether the unit loads a double exactly under `word`: an x87's precision
// field rounds the results of arithmetic, never a load. qemu's emulated unit
// rounds a loaded double to a 24-bit word's precision too, and the
// picture's steps compare with constants that the compiler loads as doubles
// (1e17 among them), so there they cannot give an x87's digits and the
// exact picture, which follows the x87, cannot be their oracle.
bool LoadsDoublesExactly(std::uint16_t word) {
    TemporaryControlWord probe(word);
    const volatile double tenToThe17 = 1e17;  // 57 significant bits
    const Extended loaded = tenToThe17;
    return BitsOf(loaded).significand == 0xB1A2BC2EC5000000;
}

// On a real x87 (the native build runs on one) no word is ever passed over
// below.
#ifndef _WIN32
TEST(ReferenceAgreement, TheUnitLoadsDoublesExactlyUnderEveryWord) {
    for (const std::uint16_t word : OtherControlWords) EXPECT_TRUE(LoadsDoublesExactly(word)) << word;
}
#endif

// Under another rounding or precision the steps round differently, and the
// integer path must give way to them.
TEST(ReferenceAgreement, OtherControlWordsTakeTheSteps) {
    const std::u16string texts[] = {u"0.1", u"12.505", u"-2.5E-4", u"3.3333", u"123456789012345678e-3", u"6.02E23"};
    const Extended values[] = {12.34567L, 0.1L, -273.15L, 99.99995L, 1.5E20L, 100.0L / 7};
    for (const std::uint16_t word : OtherControlWords) {
        const bool faithfulUnit = LoadsDoublesExactly(word);
        if (!faithfulUnit)
            std::printf(
                "[ PASSED OVER ] pictures under the word %#06x: this x87 unit (an emulator) rounds "
                "a loaded double to the word's precision\n",
                word);
        TemporaryControlWord other(word);
        for (const std::u16string& text : texts) EXPECT_TRUE(SameReading(text.data(), text.size())) << word;
        if (!faithfulUnit) continue;
        for (const Extended value : values) EXPECT_TRUE(SamePictures(value, word)) << word;
    }
    // The integer path would round 0.1 to nearest, upwards: toward zero, one below.
    TemporaryControlWord towardZero(0x1F32);
    Extended value;
    ASSERT_EQ(0, ParseDecimalText(u"0.1", value));
    EXPECT_SAME_EXTENDED(ExtendedFromBits(0x3FFB, 0xCCCCCCCCCCCCCCCC), value);
}

}  // namespace
