// The checked definition of scaling: its limits, its zero, its fault, and
// the order of its rounded factors.
#include "numtext/core/decimal_scaling.h"

#include "app/core/extended_ops.h"
#include "extended_testing.h"

namespace {

TEST(ScaleByPowerOfTen, HandlesZeroAndTheLimits) {
    EXPECT_SAME_EXTENDED(0.0L, ScaleByPowerOfTen(0.0L, 4000));
    EXPECT_SAME_EXTENDED(-0.0L, ScaleByPowerOfTen(-0.0L, 6000));
    EXPECT_SAME_EXTENDED(PositiveInfinity(), ScaleByPowerOfTen(-3.0L, 5120));
    EXPECT_SAME_EXTENDED(0.0L, ScaleByPowerOfTen(-3.0L, -5120));
    EXPECT_SAME_EXTENDED(1234.0L, ScaleByPowerOfTen(1234.0L, 0));
    EXPECT_FAULT(ScaleByPowerOfTen(10, 4932), EOverflow, "Floating point overflow");
}

// The factors come from the small table, then the medium, then the large,
// each one checked rounding: a product of the tables' entries in that order.
// With these operands another order rounds differently.
TEST(ScaleByPowerOfTen, MultipliesOrDividesByTheTablesFactorsInOrder) {
    EXPECT_SAME_EXTENDED(2.5L, ScaleByPowerOfTen(25, -1));
    EXPECT_SAME_EXTENDED(Multiply(Multiply(7, 1e8L), 1e32L), ScaleByPowerOfTen(7, 40));
    EXPECT_SAME_EXTENDED(Divide(Divide(7, 1e8L), 1e32L), ScaleByPowerOfTen(7, -40));
    EXPECT_SAME_EXTENDED(Divide(Divide(9, 1e5L), 1e64L), ScaleByPowerOfTen(9, -69));
    EXPECT_SAME_EXTENDED(Multiply(Multiply(Multiply(5, 1e3L), 1e32L), 1e512L), ScaleByPowerOfTen(5, 547));
    EXPECT_SAME_EXTENDED(Divide(Divide(Divide(3, 1e22L), 1e320L), 1e4608L), ScaleByPowerOfTen(3, -4950));  // a denormal
}

}  // namespace
