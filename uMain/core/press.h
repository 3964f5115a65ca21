// What one press of the compute button reads and computes, without a window:
// the true value's text first, then the measured value's. The first text that
// does not read whole as a number stops the press (the window then says which
// one); otherwise both errors are computed, and a fault of the calculation
// raises as ComputeErrors raises it.
//
//   ReadAndComputeErrors(u"4", u"5")    -> nothing unreadable, relative 25, absolute 1
//   ReadAndComputeErrors(u"4x", u"5y")  -> the true value unreadable
//   ReadAndComputeErrors(u"4", u"5y")   -> the measured value unreadable
//   ReadAndComputeErrors(u"0", u"5")    -> throws EZeroDivide
#pragma once

#include <string_view>

#include "uMain/core/error_calculation.h"

enum class UnreadableValue { None, TrueValue, MeasuredValue };

struct PressResult {
    UnreadableValue unreadable = UnreadableValue::None;
    MeasurementErrors errors{};  // when nothing is unreadable
};

PressResult ReadAndComputeErrors(std::u16string_view trueText, std::u16string_view measuredText);
