// The calculator's one calculation: the errors of a measured value G
// against the true value R, in Extended, with the checked operations.
//
//   ComputeErrors(4, 5)     -> relative 25,  absolute 1
//   ComputeErrors(-8, -6)   -> relative -25, absolute 2   (divided by R itself)
//   ComputeErrors(-4, -4)   -> relative -0,  absolute 0
//   ComputeErrors(0, 5)     -> throws EZeroDivide
//   ComputeErrors(0, 0)     -> throws EInvalidOp
//   ComputeErrors(1, 1E4931)-> throws EOverflow    (the product with 100)
//
// The steps, each rounded to Extended in turn: |G - R|, divided by R, times
// 100. A fault of any step raises it and returns nothing, so a caller that
// shows the results shows both or neither. The absolute error is the first
// step's |G - R|: repeating the subtraction on the same operands gives the
// same bits and cannot fault once the first one did not.
#pragma once

#include "app/core/extended.h"

struct MeasurementErrors {
    Extended relative;  // per cent, with the sign of R
    Extended absolute;  // never negative
};

MeasurementErrors ComputeErrors(Extended trueValue, Extended measuredValue);
