#include "app/toolkit/resource_texts.h"

#include <windows.h>

#include "app/toolkit/wide_text.h"

std::u16string LoadText(unsigned id) {
    // With a buffer size of 0, LoadStringW hands out a pointer into the
    // resource itself (not terminated) and returns the length.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::u16string(AsUtf16(text), static_cast<std::size_t>(length)) : std::u16string();
}
