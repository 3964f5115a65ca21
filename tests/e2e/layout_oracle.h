// The calculator window's layout at 96 dpi, how it scales, and how a label
// measures its caption: the expectations of the geometry tests, by control
// (its dialog ID from uMain/core/form1_names.h, generated from TFORM1.txt);
// the boxes, fonts and captions are what Windows showed, not read from there.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

#include "uMain/core/form1_names.h"
#include "window_driver.h"

namespace e2e {

struct FontSpec {
    int height96;  // negative: character height in pixels at 96 dpi
    bool bold;
    bool underline;
};

struct Placement {
    int id;
    Box box;  // at 96 dpi
    enum Kind { Fixed, Label, Edit } kind;
    FontSpec font;
    const wchar_t* caption;  // nullptr: not checked here
};

inline const Placement Placements96[] = {
    {form1_id::Label1, {8, 10, 165, 13}, Placement::Label, {-11, true, false}, L"ДЕЙСТВИТЕЛЬНОЕ ЗНАЧЕНИЕ"},
    {form1_id::Label2, {8, 74, 136, 13}, Placement::Label, {-11, true, false}, L"ИЗМЕРЕННОЕ ЗНАЧЕНИЕ"},
    {form1_id::Label3, {8, 138, 184, 13}, Placement::Label, {-11, true, false}, L"ОТНОСИТЕЛЬНАЯ ПОГРЕШНОСТЬ"},
    {form1_id::Label4, {127, 160, 21, 25}, Placement::Label, {-21, false, false}, L"%"},
    {form1_id::Label5, {8, 202, 167, 13}, Placement::Label, {-11, true, false}, L"АБСОЛЮТНАЯ ПОГРЕШНОСТЬ"},
    {form1_id::Label6, {8, 330, 191, 23}, Placement::Label, {-19, false, true}, nullptr},
    {form1_id::edR, {8, 157, 113, 31}, Placement::Edit, {-19, false, false}, nullptr},
    {form1_id::Button1, {8, 266, 201, 46}, Placement::Fixed, {-19, false, false}, L"ВЫЧИСЛИТЬ"},
    {form1_id::edReal, {8, 29, 201, 31}, Placement::Edit, {-19, false, false}, nullptr},
    {form1_id::edGot, {8, 93, 201, 31}, Placement::Edit, {-19, false, false}, nullptr},
    {form1_id::edAbs, {8, 221, 113, 31}, Placement::Edit, {-19, false, false}, nullptr},
};

// How far, as a share, a caption measured with Wine's Tahoma may lie from
// the width that Windows' Tahoma gave for the description: Wine's bold face
// runs about 9% wider.
inline constexpr double WineTahomaSlack = 0.10;

// value × dpi ÷ 96, rounded to nearest with halves away from zero.
inline int Scale(int value, int dpi) {
    const long twice = 2L * value * dpi;
    const long q = (std::labs(twice) + 96) / 192;
    return static_cast<int>(value < 0 ? -q : q);
}

// A rectangle scaled as the window scales it: edges scaled, sizes taken
// between the scaled edges.
inline Box ScaleBox(const Box& b, int dpi) {
    const int left = Scale(b.left, dpi), top = Scale(b.top, dpi);
    return {left, top, Scale(b.left + b.width, dpi) - left, Scale(b.top + b.height, dpi) - top};
}

inline HFONT CreateTahoma(int height, bool bold, bool underline) {
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       L"Tahoma");
}

// The caption's width and the font's line height, in the label's font at
// the given density.
inline SIZE MeasureCaption(const std::wstring& text, FontSpec font, int dpi) {
    HDC dc = GetDC(nullptr);
    HFONT f = CreateTahoma(Scale(font.height96, dpi), font.bold, font.underline);
    HGDIOBJ old = SelectObject(dc, f);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    size.cy = tm.tmHeight;
    SelectObject(dc, old);
    DeleteObject(f);
    ReleaseDC(nullptr, dc);
    return size;
}

}  // namespace e2e
