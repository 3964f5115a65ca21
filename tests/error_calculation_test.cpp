// The calculation of one press: the worked results, values derived by hand
// in exact arithmetic, the special values that reach the result fields, and
// the faults of each step.
#include "uMain/core/error_calculation.h"

#include "app/core/extended_ops.h"
#include "extended_testing.h"

namespace {

struct ErrorCase {
    Extended trueValue, measuredValue;
    Extended relative, absolute;
};

TEST(ComputeErrors, GivesTheRelativeAndAbsoluteErrorBitForBit) {
    const ErrorCase cases[] = {
        {4, 5, 25, 1},
        {8, 6, 25, 2},
        {-8, -6, -25, 2},  // divided by R itself: the sign of R
        {0.5L, 1.5L, 200, 1},
        {2, 3, 50, 1},
        {4, 4, 0, 0},
        {-4, -4, -0.0L, 0},  // zero divided by a negative number
        // |G - R| / R first, then times 100, each rounded: 1/3 rounds up in
        // its last bit, and the product keeps it. (100/3 rounded once would
        // end in ...55.)
        {3, 4, 0x8555555555555556p-58L, 1},
        {3, 2, 0x8555555555555556p-58L, 1},
        // An absolute error below the normal range: a denormal, no fault.
        {0x1p-16382L, 0x1p-16382L + 0x1p-16445L, 0x1.9p-57L, 0x1p-16445L},
        // An infinite measured value: infinities with the sign of R.
        {2, PositiveInfinity(), PositiveInfinity(), PositiveInfinity()},
        {-2, PositiveInfinity(), NegativeInfinity(), PositiveInfinity()},
        {0.0L, PositiveInfinity(), PositiveInfinity(), PositiveInfinity()},  // infinity / +0: no fault
        {-0.0L, NegativeInfinity(), NegativeInfinity(), PositiveInfinity()},
    };
    for (const ErrorCase& c : cases) {
        const MeasurementErrors errors = ComputeErrors(c.trueValue, c.measuredValue);
        EXPECT_SAME_EXTENDED(c.relative, errors.relative)
            << DescribeBits(c.trueValue) << " " << DescribeBits(c.measuredValue);
        EXPECT_SAME_EXTENDED(c.absolute, errors.absolute)
            << DescribeBits(c.trueValue) << " " << DescribeBits(c.measuredValue);
    }
}

TEST(ComputeErrors, RaisesTheFaultOfTheStepThatFails) {
    EXPECT_FAULT(ComputeErrors(0.0L, 5), EZeroDivide, "Floating point division by zero");
    EXPECT_FAULT(ComputeErrors(-0.0L, 5), EZeroDivide, "Floating point division by zero");
    EXPECT_FAULT(ComputeErrors(0.0L, 0.0L), EInvalidOp, "Invalid floating point operation");
    EXPECT_FAULT(ComputeErrors(-0.0L, 0.0L), EInvalidOp, "Invalid floating point operation");
    // Infinity minus the same infinity, and infinity divided by infinity.
    EXPECT_FAULT(ComputeErrors(PositiveInfinity(), PositiveInfinity()), EInvalidOp, "Invalid floating point operation");
    EXPECT_FAULT(ComputeErrors(PositiveInfinity(), 5), EInvalidOp, "Invalid floating point operation");
    EXPECT_FAULT(ComputeErrors(NegativeInfinity(), PositiveInfinity()), EInvalidOp, "Invalid floating point operation");
    // The difference, the quotient (4 / 2^-16382) and the product with 100
    // (2^16379 * 100) beyond the range.
    const Extended smallestNormal = ExtendedFromBits(0x0001, 0x8000000000000000ull);
    const Extended twoToThe16379 = ExtendedFromBits(0x7FFA, 0x8000000000000000ull);
    EXPECT_FAULT(ComputeErrors(Negate(LargestExtended()), LargestExtended()), EOverflow, "Floating point overflow");
    EXPECT_FAULT(ComputeErrors(smallestNormal, 4), EOverflow, "Floating point overflow");
    EXPECT_FAULT(ComputeErrors(1, twoToThe16379), EOverflow, "Floating point overflow");
    // Each fault left the unit reset: no flag, the calculator's word.
    EXPECT_EQ(0, ReadStatusWord() & (X87ExceptionFlags | X87ErrorSummary));
    EXPECT_EQ(CalculatorControlWord, ReadControlWord() & ~X87ReservedControlBit);
}

}  // namespace
