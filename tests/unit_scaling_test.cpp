// The unit's own unchecked step against the checked definition it stands in
// for, under the calculator's word: every exponent of its range, both signs,
// the ends of the integers and random ones.
#include "numtext/core/unit_scaling.h"

#include <cstdint>
#include <random>
#include <vector>

#include "app/core/extended_ops.h"
#include "extended_testing.h"
#include "numtext/core/decimal_scaling.h"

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

}  // namespace
