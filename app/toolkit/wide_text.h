// The program's texts are UTF-16 (char16_t); Windows spells the same
// 16-bit units wchar_t. These casts are the whole border between the two.
#pragma once

#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows texts are UTF-16");

inline const wchar_t* AsWide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* AsWide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }
inline const char16_t* AsUtf16(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }
inline std::u16string_view AsUtf16(std::wstring_view text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}
