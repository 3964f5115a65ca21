// One press without a window: which text stops it, and what it computes.
#include "uMain/core/press.h"

#include "app/core/extended_ops.h"
#include "extended_testing.h"

namespace {

// One row of the table: the two texts, the value expected to be reported as unreadable, and the
// errors expected. Where unreadable is not None the two numbers are never compared, so those rows
// just carry 0, 0.
struct PressCaseOfTexts {
    std::u16string_view trueText, measuredText;
    UnreadableValue unreadable;
    Extended relative, absolute;  // when both read
};

TEST(ReadAndComputeErrors, StopsAtTheFirstUnreadableTextElseComputes) {
    // With 4 and 5 the absolute error is 1 and the relative one 1 / 4 * 100 = 25. With -8 and -6
    // the absolute error stays positive, 2, while the relative one takes the sign of the true
    // value: 2 / -8 * 100 = -25.
    const PressCaseOfTexts cases[] = {
        {u"4", u"5", UnreadableValue::None, 25, 1},          {u"-8", u"-6", UnreadableValue::None, -25, 2},
        {u"0.5", u"1.5", UnreadableValue::None, 200, 1},     {u"1e2", u"1.5E2", UnreadableValue::None, 50, 50},
        {u"4x", u"5", UnreadableValue::TrueValue, 0, 0},     {u"", u"5", UnreadableValue::TrueValue, 0, 0},
        {u"4x", u"5y", UnreadableValue::TrueValue, 0, 0},  // the true value is asked first
        {u"4", u"5y", UnreadableValue::MeasuredValue, 0, 0}, {u"4", u"5.5.", UnreadableValue::MeasuredValue, 0, 0},
    };
    for (const PressCaseOfTexts& c : cases) {
        const PressResult press = ReadAndComputeErrors(c.trueText, c.measuredText);
        const std::string shown = Shown(c.trueText) + ", " + Shown(c.measuredText);
        EXPECT_EQ(c.unreadable, press.unreadable) << shown;
        if (c.unreadable != UnreadableValue::None) continue;
        EXPECT_SAME_EXTENDED(c.relative, press.errors.relative) << shown;
        EXPECT_SAME_EXTENDED(c.absolute, press.errors.absolute) << shown;
    }
}

TEST(ReadAndComputeErrors, RaisesTheFaultOfTheCalculation) {
    EXPECT_FAULT(ReadAndComputeErrors(u"0", u"5"), EZeroDivide, "Floating point division by zero");
    // Zero over zero is an invalid operation, not a division by zero, so it has a fault of its
    // own.
    EXPECT_FAULT(ReadAndComputeErrors(u"0", u"0"), EInvalidOp, "Invalid floating point operation");
}

}  // namespace
