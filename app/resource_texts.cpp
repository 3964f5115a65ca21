#include "app/resource_texts.h"

#include <windows.h>

#include "app/wide_text.h"

std::wstring LoadText(unsigned id) {
    // With a buffer size of 0, LoadStringW hands out a pointer into the
    // resource itself (not terminated) and returns the length.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

std::string LoadTextUtf8(unsigned id) { return Utf8FromWide(LoadText(id)); }
