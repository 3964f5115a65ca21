// The integer roundings against the x87 steps they stand in for, under the
// calculator's word: every result bit for bit, at the edges of each rounding
// and on random operands.
#include "numtext/core/decimal_scaling.h"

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

TEST(ScaleByPowerOfTen, HandlesZeroAndTheLimits) {
    EXPECT_SAME_EXTENDED(0.0L, ScaleByPowerOfTen(0.0L, 4000));
    EXPECT_SAME_EXTENDED(-0.0L, ScaleByPowerOfTen(-0.0L, 6000));
    EXPECT_SAME_EXTENDED(PositiveInfinity(), ScaleByPowerOfTen(-3.0L, 5120));
    EXPECT_SAME_EXTENDED(0.0L, ScaleByPowerOfTen(-3.0L, -5120));
    EXPECT_SAME_EXTENDED(1234.0L, ScaleByPowerOfTen(1234.0L, 0));
    EXPECT_FAULT(ScaleByPowerOfTen(10, 4932), EOverflow, "Floating point overflow");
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

// Scale answers for every v of up to 64 bits and every k within the limit,
// or declines; an answer must be the unit's one rounded operation.
TEST(ExactScaling, AnswersWithTheBitsOfTheUnitsOneOperation) {
    std::mt19937_64 random(20261216);
    int declined = 0;
    for (int i = 0; i < 20000; ++i) {
        const int bits = 1 + static_cast<int>(random() % 64);
        const std::uint64_t v = (random() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
        for (int k = -exact_scaling::Limit; k <= exact_scaling::Limit; ++k) {
            std::uint64_t significand;
            int power;
            if (!exact_scaling::Scale(v, k, significand, power)) {
                ++declined;
                continue;
            }
            ASSERT_EQ(DescribeBits(ScaleByPowerOfTen(ExtendedFromUint64(v), k)),
                      DescribeBits(FromParts(significand, power)))
                << v << "e" << k;
        }
    }
    // A decline needs 62 equal bits below the rounding bit: next to never.
    EXPECT_LT(declined, 10);
}

}  // namespace
