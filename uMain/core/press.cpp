/*
 * Parses both texts in turn and passes the numbers to ComputeErrors only once both have parsed.
 */
#include "uMain/core/press.h"

#include "numtext/core/decimal_reader.h"

PressResult ReadAndComputeErrors(std::u16string_view trueText, std::u16string_view measuredText) {
    Extended trueValue = 0;
    // A nonzero code means failure; errors then holds only its default, not a result.
    if (ParseDecimalText(trueText, trueValue) != 0) return {UnreadableValue::TrueValue};
    Extended measuredValue = 0;
    if (ParseDecimalText(measuredText, measuredValue) != 0) return {UnreadableValue::MeasuredValue};
    return {UnreadableValue::None, ComputeErrors(trueValue, measuredValue)};
}
