// The reader's two digit steps against the x87 operations they stand in
// for, under the calculator's word: every result bit for bit, at the edges
// of each rounding and on random operands.
#include "numtext/core/digit_steps.h"

#include <random>
#include <vector>

#include "app/core/extended_ops.h"
#include "extended_testing.h"

namespace {

Extended FromParts(std::uint64_t significand, int exponent) {
    return ExtendedFromBits(static_cast<std::uint16_t>(ExtendedExponentBias + 63 + exponent), significand);
}

// Significands where the roundings turn: the ends of the range, both sides
// of the threshold between three and four dropped bits, every pattern of
// the low four bits, runs of ones that carry; then random ones.
std::vector<std::uint64_t> Significands() {
    constexpr std::uint64_t Top = std::uint64_t{1} << 63;
    constexpr std::uint64_t Threshold = 14757395258967641293ull;
    std::vector<std::uint64_t> list;
    const std::uint64_t bases[] = {Top,
                                   ~std::uint64_t{0} - 15,
                                   Threshold - 8,
                                   Threshold & ~std::uint64_t{15},
                                   0xCCCCCCCCCCCCCCC0ull,
                                   0x9999999999999990ull,
                                   0xFFFFFFFFFFFFFF00ull};
    for (std::uint64_t base : bases) {
        for (std::uint64_t low = 0; low < 16; ++low) list.push_back((base & ~std::uint64_t{15}) | low | Top);
    }
    std::mt19937_64 random(1215);
    for (int i = 0; i < 20000; ++i) list.push_back(random() | Top);
    return list;
}

TEST(DigitSteps, GiveTheWorkedExamples) {
    int exponent = 5;
    EXPECT_EQ(0xA000000000000000u, TimesTenRounded(0x8000000000000000, exponent));
    EXPECT_EQ(8, exponent);
    exponent = 0;
    EXPECT_EQ(0xA000000000000008u, TimesTenRounded(0x8000000000000006, exponent));
    EXPECT_EQ(3, exponent);
    exponent = 0;
    EXPECT_EQ(0x9FFFFFFFFFFFFFFFu, TimesTenRounded(0xFFFFFFFFFFFFFFFF, exponent));
    EXPECT_EQ(4, exponent);
    exponent = 1;
    EXPECT_EQ(0x8000000000000000u, PlusDigitRounded(0x8000000000000000, exponent, 1));
    EXPECT_EQ(1, exponent);
    EXPECT_EQ(0x8000000000000002u, PlusDigitRounded(0x8000000000000000, exponent, 3));
    EXPECT_EQ(1, exponent);
}

TEST(TimesTenRounded, GivesTheBitsOfTheUnitsMultiplication) {
    for (std::uint64_t s : Significands()) {
        for (int exponent : {-3, 0, 1, 1000}) {
            int after = exponent;
            const std::uint64_t product = TimesTenRounded(s, after);
            ASSERT_EQ(DescribeBits(Multiply(FromParts(s, exponent), 10)), DescribeBits(FromParts(product, after)))
                << std::hex << s << " * 2^" << std::dec << exponent;
        }
    }
}

TEST(PlusDigitRounded, GivesTheBitsOfTheUnitsAddition) {
    for (std::uint64_t s : Significands()) {
        for (int exponent = 0; exponent <= 7; ++exponent) {
            for (unsigned digit = 0; digit <= 9; ++digit) {
                int after = exponent;
                const std::uint64_t sum = PlusDigitRounded(s, after, digit);
                ASSERT_EQ(DescribeBits(Add(FromParts(s, exponent), static_cast<Extended>(digit))),
                          DescribeBits(FromParts(sum, after)))
                    << std::hex << s << " * 2^" << std::dec << exponent << " + " << digit;
            }
        }
    }
}

}  // namespace
