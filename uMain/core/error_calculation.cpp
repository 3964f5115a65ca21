/*
 * Derives both errors from one rounded difference: 4 and 5 give 1, then 0.25, then 25.
 */
#include "uMain/core/error_calculation.h"

#include "app/core/extended_ops.h"

MeasurementErrors ComputeErrors(Extended trueValue, Extended measuredValue) {
    const Extended difference = AbsoluteValue(Subtract(measuredValue, trueValue));
    return {Multiply(Divide(difference, trueValue), 100), difference};
}
