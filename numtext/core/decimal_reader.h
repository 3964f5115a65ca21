// Reading field text as an Extended.
//
// Grammar: spaces (U+0020 only), at most one sign, digits with at most one
// point (either run of digits may be empty), an optional exponent (E or e, at
// most one sign, one or more digits), and the end of the text. The point is
// the only decimal separator, whatever the locale.
//
// ParseDecimalText returns 0 and the value when the whole text is a number,
// else the 1-based position of the code unit where reading stopped (the
// length plus one when the text ended too early):
//
//   u"12.5"    -> 0, 12.5          u""      -> 1
//   u"   42"   -> 0, 42            u"42 "   -> 3
//   u"."       -> 0, +0            u"-"     -> 2
//   u"-0"      -> 0, -0            u"1..5"  -> 3
//   u"e5"      -> 0, +0            u"1e-"   -> 4
//   u"1e5120"  -> 0, +infinity     u"1e5119" -> throws EOverflow
//
// The value is exactly what these steps give, in this order, each rounding
// the x87 unit's under the word in force: every digit is accumulated as
// V = V * 10 + d in Extended; the scale S = exponent - fraction digits is
// then applied by ScaleByPowerOfTen (decimal_scaling.h); a minus sign
// negates last, so "-0" is -0. While V and the next step are integers below
// 2^p (p the word's significand: 64, 53 or 24 bits) no step can round, so V
// is kept as an integer until then and taken into the unit from there on.
// The value is therefore not always the nearest Extended: V rounds beyond
// 2^p and each scaling factor rounds once more. Under the calculator's word a
// text of at most nineteen digits with a scale within +-27 is rounded once,
// to the nearest Extended.
//
// Faults: V or a scaling product beyond the largest Extended raises the
// overflow fault (EOverflow) as the environment dictates; nothing is returned.
// Scales of 5120 and more give infinity (zero digits give zero) without a
// fault; scales of -5120 and less give zero. A rejected text leaves V in
// `value`, unsigned and unscaled.
//
// One pass: each code unit is looked at once, the grammar checked and the
// digits taken as the text goes by. No allocation, no locale, no state.
// The text ends at `length` or at the first code unit 0; a null text is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/core/extended.h"

std::int32_t ParseDecimalText(const char16_t* text, std::size_t length, Extended& value);

inline std::int32_t ParseDecimalText(std::u16string_view text, Extended& value) {
    return ParseDecimalText(text.data(), text.size(), value);
}
