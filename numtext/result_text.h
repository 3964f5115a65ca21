// The text rules of a result field, without a window.
//
// A result field keeps no number beside its text: setting a value writes the
// picture text, and the number is read back from the text when needed.
//
//   ValueFromText(u"12.3457") -> 12.3457    ValueFromText(u"INF") -> 0
//   ValueFromText(u"(5)")     -> -5         ValueFromText(u"1,5") -> 15 when "." is the separator
//
// Every picture text of a finite value reads back to a number whose picture
// text is the same text again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/extended.h"

// Reads a shown text back as a number with the current DecimalSeparator:
// trims characters up to the space from both ends, takes "-" in front or
// enclosing parentheses as a minus, keeps only digits, the separator, E, e
// and a "-" right after E or e, and reads the rest; anything that is not a
// number or lies beyond the range of Extended gives 0. Runs under the
// conversion word with every condition masked: it never faults.
Extended ValueFromText(std::u16string_view text);

// The picture text of a value, as a result field shows it.
std::u16string ResultTextOf(Extended value);

// Setting Value to x while `shown` is displayed: the new text, or nothing when
// x equals the number that the text reads as (+0 equals -0), so that the text
// and its selection stay. A NaN raises EInvalidOp and changes nothing.
std::optional<std::u16string> TextForNewValue(std::u16string_view shown, Extended x);

// The text after the field gains or loses the focus: the picture text of the
// number that the shown text reads as ("INF" becomes "00.0000").
std::u16string TextAfterFocusChange(std::u16string_view shown);
