// The one conversion between the two encodings of the program's texts:
// UTF-16 for everything shown (the window, the boxes, the number texts) and
// UTF-8 for error messages and the window description.
//
//   Utf16FromUtf8("Ошибка")  -> u"Ошибка"
//   Utf16FromUtf8("a\xFFz")  -> u"a\uFFFDz"   (each bad sequence: one U+FFFD)
//   IsUtf8("a\xFFz")         -> false
//   Utf8FromUtf16(u"\xD800") -> "\xEF\xBF\xBD" (a lone surrogate: U+FFFD)
//
// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
// No locale, no state.
#pragma once

#include <string>
#include <string_view>

bool IsUtf8(std::string_view text);
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

// A case mapping applied in place. The portable rules take it as an argument:
// the program hands down the system's own (CharUpperBuffW, CharLowerW), which
// follows the user's locale; tests hand down one of their own.
using CaseMapping = void (*)(std::u16string& text);
