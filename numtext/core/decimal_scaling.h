// Scaling by a power of ten: the reader's last step, and the definition the
// picture's faster path is held to.
//
// ScaleByPowerOfTen(value, scale) is value * 10^scale by checked x87
// operations (app/core/extended_ops.h), with at most three rounded factors
// of power_tables.h, in this order: the small table's entry |scale| mod 32,
// the medium table's (|scale| div 32) mod 16, the large table's
// |scale| div 512; multiplying for a positive scale, dividing for a negative
// one. Any scale is accepted:
//
//   ScaleByPowerOfTen(25, -1)     -> 2.5       (one division by 1e1)
//   ScaleByPowerOfTen(7, 40)      -> 7e8 * 1e32 (times 1e8, then times the rounded 1e32)
//   ScaleByPowerOfTen(0, 6000)    -> 0         (zero keeps its sign)
//   ScaleByPowerOfTen(-3, 5120)   -> +infinity (scale >= ScaleLimit)
//   ScaleByPowerOfTen(-3, -5120)  -> +0        (scale <= -ScaleLimit)
//   ScaleByPowerOfTen(10, 4932)   -> throws EOverflow
//
// Faults: an overflowing product raises EOverflow (the unit is reset first);
// results below the normal range become denormal numbers or zero without a
// fault. No allocation, no state; each rounding is the word's in force.
//
// The picture's integer rounding (exact_scaling.h) gives these bits faster
// where it provably can.
#pragma once

#include <cstdint>

#include "app/core/extended.h"
#include "numtext/core/power_tables.h"

// 32 * 16 * 10: the first scale beyond the three tables.
constexpr std::int32_t ScaleLimit = 5120;

Extended ScaleByPowerOfTen(Extended value, std::int32_t scale);

// The chain's factors for n = |scale| (0 < n < ScaleLimit), in its order,
// each handed to apply; a factor of 1 is skipped. ScaleByPowerOfTen applies
// them checked, the reader unchecked where nothing can fault.
template <class Apply>
void ForEachPowerOfTenFactor(std::int64_t n, Apply apply) {
    if (n % 32 != 0) apply(PowersOfTenSmall[n % 32]);
    if (n / 32 % 16 != 0) apply(PowersOfTenMedium[n / 32 % 16]);
    if (n / 512 != 0) apply(PowersOfTenLarge[n / 512]);
}
