// The integer roundings against the x87 step they stand in for, under the
// calculator's word, and their parts checked on their own: the table of
// powers of five recomputed entry by entry, the 128-bit product against
// schoolbook arithmetic on 32-bit limbs, the rounding to 64 bits at its
// ties and carries.
#include "numtext/core/exact_scaling.h"

#include <cstdint>
#include <random>
#include <vector>

#include "app/core/extended_ops.h"
#include "extended_testing.h"
#include "numtext/core/decimal_scaling.h"
#include "tests/reference/big_integer.h"

namespace {

using exact_scaling::FivePowers;
using exact_scaling::Limit;
using exact_scaling::Wide;

Extended FromParts(std::uint64_t significand, int exponent) {
    return ExtendedFromBits(static_cast<std::uint16_t>(ExtendedExponentBias + 63 + exponent), significand);
}

// a < b.
bool Less(const big::Limbs& a, const big::Limbs& b) { return big::Compare(a, b) < 0; }

TEST(ExactScaling, GivesTheWorkedExamples) {
    struct Case {
        std::uint64_t v;
        int k;
        std::uint64_t significand;
        int exponent;
    };
    const Case cases[] = {
        {25, -1, 0xA000000000000000, -62},
        {3, 2, 0x9600000000000000, -55},
        {1, -1, 0xCCCCCCCCCCCCCCCD, -67},
    };
    for (const Case& c : cases) {
        std::uint64_t significand = 0;
        int exponent = 0;
        ASSERT_TRUE(exact_scaling::Scale(c.v, c.k, significand, exponent)) << c.v << "e" << c.k;
        EXPECT_EQ(c.significand, significand) << c.v << "e" << c.k;
        EXPECT_EQ(c.exponent, exponent) << c.v << "e" << c.k;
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
        for (int k = -Limit; k <= Limit; ++k) {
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

// Each entry from its definition: 5^n by repeated products, the inverse by
// its product; from n = 1 on (only a division uses them) the reciprocal as
// the one 128-bit r with r * 5^n <= 2^shift < (r + 1) * 5^n and its top bit
// set, and the largest exact quotient by its neighbours.
TEST(FivePowers, EveryEntryIsWhatItsDefinitionGives) {
    std::uint64_t power = 1;
    for (int n = 0; n <= Limit; ++n, power *= 5) {
        const exact_scaling::FivePower& f = FivePowers.entry[n];
        EXPECT_EQ(power, f.power) << "5^" << n;
        EXPECT_EQ(1u, f.power * f.inverse) << "5^" << n;
        if (n == 0) continue;
        EXPECT_EQ(1u, f.reciprocal.high >> 63) << "5^" << n;
        const big::Limbs p = big::FromU64(power);
        const big::Limbs r = big::FromU128(f.reciprocal.high, f.reciprocal.low);
        const big::Limbs nextR =
            big::FromU128(f.reciprocal.high + (f.reciprocal.low == UINT64_MAX ? 1 : 0), f.reciprocal.low + 1);
        const big::Limbs twoToShift = big::PowerOfTwo(f.shift);
        EXPECT_FALSE(Less(twoToShift, big::Multiply(r, p))) << "5^" << n;
        EXPECT_TRUE(Less(twoToShift, big::Multiply(nextR, p))) << "5^" << n;
        const big::Limbs twoTo64 = big::PowerOfTwo(64);
        EXPECT_TRUE(Less(big::Multiply(big::FromU64(f.largestQuotient), p), twoTo64)) << "5^" << n;
        EXPECT_FALSE(Less(big::Multiply(big::FromU64(f.largestQuotient + 1), p), twoTo64)) << "5^" << n;
    }
    EXPECT_EQ(7450580596923828125u, FivePowers.entry[Limit].power);
}

TEST(MultiplyWide, GivesTheProductOfSchoolbookLimbs) {
    EXPECT_EQ(3u, exact_scaling::MultiplyWide(std::uint64_t{1} << 63, 6).high);
    EXPECT_EQ(0u, exact_scaling::MultiplyWide(std::uint64_t{1} << 63, 6).low);
    std::vector<std::uint64_t> operands = {0, 1, 0xFFFFFFFF, 0x100000000, UINT64_MAX, UINT64_MAX - 1};
    std::mt19937_64 random(1217);
    for (int i = 0; i < 200; ++i) operands.push_back(random() >> (random() % 64));
    for (std::uint64_t a : operands) {
        for (std::uint64_t b : operands) {
            const Wide p = exact_scaling::MultiplyWide(a, b);
            ASSERT_EQ(big::Multiply(big::FromU64(a), big::FromU64(b)), big::FromU128(p.high, p.low))
                << std::hex << a << " * " << b;
        }
    }
}

TEST(RoundToTop64, RoundsTiesToEvenAndCarriesIntoANewTopBit) {
    struct Case {
        Wide x;
        std::uint64_t rounded;
        int dropped;
    };
    const Case cases[] = {
        {{1, 1}, 0x8000000000000000, 1},                   // a tie: stays even
        {{1, 3}, 0x8000000000000002, 1},                   // a tie: up to even
        {{1, 2}, 0x8000000000000001, 1},                   // exact
        {{2, 5}, 0x8000000000000001, 2},                   // a quarter: down
        {{2, 7}, 0x8000000000000002, 2},                   // three quarters: up
        {{1, 0xFFFFFFFFFFFFFFFF}, 0x8000000000000000, 2},  // the carry: a new top bit
        {{0x7FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, 0x8000000000000000, 64},
        {{0x7FFFFFFFFFFFFFFF, 0x7FFFFFFFFFFFFFFF}, 0xFFFFFFFFFFFFFFFF, 63},
    };
    for (const Case& c : cases) {
        int dropped = 0;
        EXPECT_EQ(c.rounded, exact_scaling::RoundToTop64(c.x, dropped)) << std::hex << c.x.high << ":" << c.x.low;
        EXPECT_EQ(c.dropped, dropped) << std::hex << c.x.high << ":" << c.x.low;
    }
}

}  // namespace
