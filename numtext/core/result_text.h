// The text rules of a result field, without a window.
//
// A result field keeps no number beside its text: setting a value writes the
// picture text, and the number is read back from the text when needed. It
// keeps only the decimal separator that its text was written with, so that
// a change of the user's settings never changes the number it shows.
//
//   ValueFromText(u"12.3457", '.') -> 12.3457    ValueFromText(u"INF", '.') -> +infinity
//   ValueFromText(u"(5)", '.')     -> -5         ValueFromText(u"1,5", '.') -> 15
//   TextAfterFocusChange(u"12,3457", ',', '.') -> u"12.3457"
//
// Every picture text reads back to a number whose picture text is the same
// text again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/core/extended.h"

// Every function takes the decimal separators it needs: the one the shown
// text was written with (`shownWith`) and the one in force, which a new text
// is written with (the program hands down FormatSettings.DecimalSeparator).

// Reads a shown text back as a number with `separator` as the point:
// trims characters up to the space from both ends; "INF" and "-INF", the
// texts of the infinities, read as them; otherwise takes "-" in front or
// enclosing parentheses as a minus, keeps only digits, the separator, E, e
// and a "-" right after E or e, and reads the rest as its exact decimal
// number rounded once to the nearest Extended (ties to even), so that every
// picture text of a finite value reads back as its number; anything that
// is not a number or lies beyond the range of Extended gives 0. Runs under
// the conversion word with every condition masked: it never faults.
//
//   ValueFromText(u"999999999999999998.0000", '.') -> 999999999999999998, exactly
Extended ValueFromText(std::u16string_view text, char16_t separator);

// The picture text of a value, as a result field shows it.
std::u16string ResultTextOf(Extended value, char16_t separator);

// Setting Value to x while `shown` is displayed: the new text, or nothing when
// x equals the number that the text reads as (+0 equals -0), so that the text
// and its selection stay. A NaN raises EInvalidOp and changes nothing.
std::optional<std::u16string> TextForNewValue(std::u16string_view shown, char16_t shownWith, Extended x,
                                              char16_t separator);

// The text after the field gains or loses the focus: the same number, written
// with the separator in force ("INF" stays "INF"; "12,3457" written with ","
// becomes "12.3457" once "." is in force).
std::u16string TextAfterFocusChange(std::u16string_view shown, char16_t shownWith, char16_t separator);

// Whether a result field refuses a typed character (and beeps) while it
// shows `text` with the selection [start, end). It never changes its text;
// this decides only which keys count as plausible for a number:
//   Enter, and anything but digits, "+", "-", "(" and ")", the separator
//   included: refused. Control characters (copy and the like): taken.
//   A sign: only at the start of a text without one, or over a selection
//   that starts at the first character.
//   A digit or parenthesis: refused only with the caret before a leading sign.
bool RefusesKey(std::u16string_view text, std::size_t start, std::size_t end, char16_t key);
