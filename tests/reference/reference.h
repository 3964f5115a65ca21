// The field reader's definition as plain steps, one checked x87 operation
// after another and no shortcut: every digit is V = V * 10 + d on the unit,
// the scale is the power tables' factors in their order. Whatever word is
// loaded rounds each step, so under any word these are the unit's own
// bits; the reader in numtext/core/ must match them bit for bit, and
// tools/reference_reader.py models them in exact arithmetic. The picture's
// oracle is exact_picture.h. Built into the tests and the fuzzers only,
// never into the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/core/extended.h"
#include "app/core/extended_ops.h"
#include "numtext/core/power_tables.h"

namespace reference {

inline Extended ScaleBySteps(Extended v, std::int64_t scale) {
    if (scale == 0) return v;
    if (scale >= 5120) return IsZero(v) ? v : PositiveInfinity();
    if (scale <= -5120) return 0.0L;
    const std::int64_t n = scale < 0 ? -scale : scale;
    const Extended factors[] = {PowersOfTenSmall[n % 32], PowersOfTenMedium[n / 32 % 16], PowersOfTenLarge[n / 512]};
    const bool skipped[] = {n % 32 == 0, n / 32 % 16 == 0, n / 512 == 0};
    for (int k = 0; k < 3; ++k) {
        if (skipped[k]) continue;
        v = scale > 0 ? Multiply(v, factors[k]) : Divide(v, factors[k]);
    }
    return v;
}

inline std::int32_t ParseDecimalText(const char16_t* text, std::size_t length, Extended& value) {
    value = 0.0L;
    if (text == nullptr) return 1;
    std::size_t end = 0;
    while (end < length && text[end] != 0) ++end;
    auto at = [&](std::size_t i) -> char16_t { return i < end ? text[i] : u'\0'; };
    auto digit = [&](std::size_t i) { return at(i) >= u'0' && at(i) <= u'9'; };
    auto stop = [&](std::size_t i) { return static_cast<std::int32_t>(i + 1); };

    std::size_t i = 0;
    while (at(i) == u' ') ++i;
    const bool negative = at(i) == u'-';
    if (at(i) == u'-' || at(i) == u'+') ++i;
    if (i == end) return stop(i);

    Extended v = 0.0L;
    std::int64_t fraction = 0;
    for (; digit(i); ++i) v = Add(Multiply(v, 10.0L), static_cast<Extended>(at(i) - u'0'));
    if (at(i) == u'.') {
        for (++i; digit(i); ++i, ++fraction) v = Add(Multiply(v, 10.0L), static_cast<Extended>(at(i) - u'0'));
    }
    std::int64_t exponent = 0;
    if (at(i) == u'e' || at(i) == u'E') {
        ++i;
        const bool exponentNegative = at(i) == u'-';
        if (at(i) == u'-' || at(i) == u'+') ++i;
        if (!digit(i)) {
            value = v;
            return stop(i);
        }
        // Capped far beyond every scale that the tables reach.
        for (; digit(i); ++i) exponent = exponent > 1'000'000'000 ? exponent : exponent * 10 + (at(i) - u'0');
        if (exponentNegative) exponent = -exponent;
    }
    if (i != end) {
        value = v;
        return stop(i);
    }
    value = ScaleBySteps(v, exponent - fraction);
    if (negative) value = Negate(value);
    return 0;
}

}  // namespace reference
