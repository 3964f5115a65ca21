#include "numtext/core/decimal_scaling.h"

#include "app/core/extended_ops.h"
#include "numtext/core/power_tables.h"

Extended ScaleByPowerOfTen(Extended value, std::int32_t scale) {
    if (scale == 0) return value;
    if (scale >= ScaleLimit) return IsZero(value) ? value : PositiveInfinity();
    if (scale <= -ScaleLimit) return 0.0L;

    const bool up = scale > 0;
    const std::int32_t n = up ? scale : -scale;
    auto apply = [&](Extended factor) { value = up ? Multiply(value, factor) : Divide(value, factor); };

    // Entry 0 of each table is 1: multiplying by it changes nothing, so it is skipped.
    if (n % 32 != 0) apply(PowersOfTenSmall[n % 32]);
    if ((n / 32) % 16 != 0) apply(PowersOfTenMedium[(n / 32) % 16]);
    if (n / 512 != 0) apply(PowersOfTenLarge[n / 512]);
    return value;
}
