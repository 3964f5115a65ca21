// The unit's own unchecked steps against the checked definition they stand
// in for, under the calculator's word: every exponent of their range, both
// signs, the ends of the integers and random ones; and where the unchecked
// chain may stand in at all.
#include "numtext/core/unit_scaling.h"

#include <cstdint>
#include <random>
#include <vector>

#include "app/core/extended_ops.h"
#include "extended_testing.h"
#include "numtext/core/decimal_scaling.h"
#include "numtext/core/power_tables.h"

namespace {

TEST(ScaleByExactPower, GivesTheWorkedExamples) {
    EXPECT_SAME_EXTENDED(2.5L, ScaleByExactPower(25, -1));
    EXPECT_SAME_EXTENDED(-300.0L, ScaleByExactPower(-3, 2));
    EXPECT_SAME_EXTENDED(Divide(1, 1e22L), ScaleByExactPower(1, -22));
    EXPECT_SAME_EXTENDED(Multiply(INT64_MAX, 1e22L), ScaleByExactPower(INT64_MAX, 22));
}

TEST(ScaleByExactPower, GivesTheBitsOfTheCheckedStep) {
    std::vector<std::int64_t> values = {1, 3, 7, 9, 10, 999999999999999999, INT64_MAX, INT64_MAX - 1};
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 20000; ++i) {
        const int bits = 1 + static_cast<int>(random() % 63);
        values.push_back(static_cast<std::int64_t>((random() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1))));
    }
    for (std::int64_t v : values) {
        for (int k = -ExactDoublePowers; k <= ExactDoublePowers; ++k) {
            const Extended expected = ScaleByPowerOfTen(static_cast<Extended>(v), k);
            ASSERT_EQ(DescribeBits(expected), DescribeBits(ScaleByExactPower(v, k))) << v << "e" << k;
            ASSERT_EQ(DescribeBits(Negate(expected)), DescribeBits(ScaleByExactPower(-v, k))) << -v << "e" << k;
        }
    }
}

TEST(ScaleInUnit, GivesTheWorkedExamples) {
    EXPECT_SAME_EXTENDED(Multiply(7e8L, PowersOfTenMedium[1]), ScaleInUnit(7, 40));
    EXPECT_SAME_EXTENDED(Divide(Divide(Divide(5, 1e24L), PowersOfTenMedium[2]), PowersOfTenLarge[1]),
                         ScaleInUnit(5, -600));
    EXPECT_SAME_EXTENDED(ScaleByPowerOfTen(3, 28), ScaleInUnit(3, 28));  // one rounded factor
    EXPECT_SAME_EXTENDED(Multiply(Multiply(9, PowersOfTenMedium[15]), PowersOfTenLarge[8]),
                         ScaleInUnit(9, 32 * 15 + 512 * 8));
}

// Positive normal values: integers below 2^64 as the short texts give them,
// and larger and rounded ones as the long texts do, from 1 to near the
// largest Extended.
std::vector<Extended> ChainValues() {
    std::vector<Extended> values = {1,     9,      10,         0x1p63L,          0x1.fffffffffffffffep63L,
                                    1e19L, 1e300L, 0x1p16000L, LargestExtended()};
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 120; ++i) {
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        const int exponent = i < 60 ? static_cast<int>(random() % 64) : static_cast<int>(random() % 16383);
        values.push_back(ExtendedFromBits(static_cast<std::uint16_t>(ExtendedExponentBias + exponent), significand));
    }
    return values;
}

// What the checked chain gives: its value, or that it overflowed or left
// the normal range (which, under the calculator's word, is no fault).
std::string CheckedOutcome(Extended v, std::int32_t scale) {
    try {
        const Extended result = ScaleByPowerOfTen(v, scale);
        if (BitsOf(result).biasedExponent() == 0) return "below the normal range";
        return DescribeBits(result);
    } catch (const EOverflow&) {
        return "overflow";
    }
}

TEST(ScaleInUnit, GivesTheBitsOfTheCheckedChainWhereverItIsSafe) {
    long safeScales = 0;
    for (Extended v : ChainValues()) {
        for (std::int32_t scale = -ScaleLimit - 3; scale <= ScaleLimit + 3; ++scale) {
            const std::string checked = CheckedOutcome(v, scale);
            if (!ScaledInUnitSafely(v, scale)) continue;
            ++safeScales;
            ASSERT_EQ(checked, DescribeBits(ScaleInUnit(v, scale))) << DescribeBits(v) << "e" << scale;
        }
    }
    EXPECT_GT(safeScales, 0);
}

// Safe is only ever said of a chain that stays in range, and the integers
// of the short texts are safe at every scale up to 4900 either way (the
// chain is what the reader takes there).
TEST(ScaledInUnitSafely, HoldsForEveryShortIntegerUpTo4900AndNeverBeyondTheRange) {
    for (Extended v : {1.0L, 9.0L, 0x1.fffffffffffffffep63L}) {
        for (std::int32_t scale = -4900; scale <= 4900; ++scale)
            ASSERT_TRUE(ScaledInUnitSafely(v, scale)) << DescribeBits(v) << "e" << scale;
    }
    for (Extended v : ChainValues()) {
        for (std::int32_t scale = -ScaleLimit - 3; scale <= ScaleLimit + 3; ++scale) {
            const std::string checked = CheckedOutcome(v, scale);
            const bool outOfRange = checked == "overflow" || checked == "below the normal range";
            ASSERT_FALSE(outOfRange && ScaledInUnitSafely(v, scale)) << DescribeBits(v) << "e" << scale;
        }
    }
    // The definition's limits: infinity or zero whatever the value, no chain.
    EXPECT_FALSE(ScaledInUnitSafely(1e400L, -ScaleLimit));
    EXPECT_FALSE(ScaledInUnitSafely(1e-400L, ScaleLimit));
    EXPECT_TRUE(ScaledInUnitSafely(1e400L, -ScaleLimit + 1));
}

// At every scale, at the edge of what is called safe and with the worst
// significand there (the largest for a product, the smallest for a
// quotient), the checked chain stays in the normal range: the bound is sound
// for every n, however close 10^n comes to its power of two.
TEST(ScaledInUnitSafely, IsSoundAtItsEdgeForEveryScale) {
    const auto largest = [](int e) {
        return ExtendedFromBits(static_cast<std::uint16_t>(ExtendedExponentBias + e), ~std::uint64_t{0});
    };
    const auto smallest = [](int e) {
        return ExtendedFromBits(static_cast<std::uint16_t>(ExtendedExponentBias + e), std::uint64_t{1} << 63);
    };
    for (std::int32_t n = 1; n < ScaleLimit; ++n) {
        for (std::int32_t scale : {n, -n}) {
            const auto worst = scale > 0 ? largest : smallest;
            // Safety falls as v grows for a product, rises for a quotient:
            // the edge is the largest exponent called safe for the one, the
            // smallest for the other.
            int edge = scale > 0 ? -1 : 0;
            if (scale > 0) {
                while (edge < 16383 && ScaledInUnitSafely(worst(edge + 1), scale)) ++edge;
                if (edge < 0) continue;  // no value of 1 or more is safe
            } else {
                while (edge <= 16383 && !ScaledInUnitSafely(worst(edge), scale)) ++edge;
                if (edge > 16383) continue;
            }
            const Extended v = worst(edge);
            const std::string checked = CheckedOutcome(v, scale);
            ASSERT_NE("overflow", checked) << "scale " << scale << ", v " << DescribeBits(v);
            ASSERT_NE("below the normal range", checked) << "scale " << scale << ", v " << DescribeBits(v);
            ASSERT_EQ(checked, DescribeBits(ScaleInUnit(v, scale))) << "scale " << scale;
        }
    }
}

}  // namespace
