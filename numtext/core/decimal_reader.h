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
// The value is exactly what these steps give, in this order: every digit is
// accumulated as V = V * 10 + d in Extended, each operation rounded by the
// floating-point environment; the scale S = exponent - fraction digits is then
// applied by ScaleByPowerOfTen (decimal_scaling.h); a minus sign negates
// last, so "-0" is -0. The value is therefore not always the nearest
// Extended: V stays exact below 2^64 and each scaling factor rounds once more.
//
// Faults: V or a scaling product beyond the largest Extended raises the
// overflow fault (EOverflow) as the environment dictates; nothing is returned.
// Scales of 5120 and more give infinity (zero digits give zero) without a
// fault; scales of -5120 and less give zero.
//
// No allocation, no locale, no state. Under the calculator's word the steps
// are shortened wherever that gives the same bits: a text of up to 24
// units of the common shape is read in lanes (lane_reader.h); up to nineteen
// digits are one integer, rounded once by the unit's own instruction on
// exact operands (unit_scaling.h) or in integers (exact_scaling.h); longer
// runs cost a few instructions a digit (decimal_digits.h), the checked
// steps only near overflow.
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

// The steps above and nothing else: each rounding done by the x87 unit,
// under whatever word is in force. ParseDecimalText gives way to them under
// any word that does not round to nearest with a 64-bit significand, and
// the tests hold its integer paths to them.
std::int32_t ParseDecimalTextBySteps(const char16_t* text, std::size_t length, Extended& value);
