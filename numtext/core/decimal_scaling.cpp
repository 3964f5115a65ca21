/*
 * Applies a power of ten through checked multiplications or divisions, once the limit scales are
 * settled.
 */
#include "numtext/core/decimal_scaling.h"

#include "app/core/extended_ops.h"

Extended ScaleByPowerOfTen(Extended value, std::int32_t scale) {
    if (scale == 0) return value;
    if (scale >= ScaleLimit) return IsZero(value) ? value : PositiveInfinity();
    if (scale <= -ScaleLimit) return 0.0L;

    const bool up = scale > 0;
    // The returns above keep -scale from overflowing and n / 512 at 9 or less.
    const std::int32_t n = up ? scale : -scale;
    ForEachPowerOfTenFactor(n, [&](Extended factor) { value = up ? Multiply(value, factor) : Divide(value, factor); });
    return value;
}
