#include "app/toolkit/push_button.h"

#include <uxtheme.h>
#include <vssym32.h>

#include "app/toolkit/wide_text.h"

bool PushButton::BindClick(NotifyEvent handler) {
    onClick_ = std::move(handler);
    return true;
}

void PushButton::Notified(WORD code) {
    if (code == BN_CLICKED && onClick_) onClick_(*this);
}

LRESULT PushButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // An owner-drawn button reports the second press of a double click at
    // once (BN_DOUBLECLICKED). As a plain press it clicks on the release
    // over the button, like the first one.
    if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    return Control::HandleMessage(message, wParam, lParam);
}

void PushButton::Click() {
    // Through the form's window procedure, like a click of the mouse, so a
    // fault of the handler is caught there.
    SendMessageW(Host().ParentWindow(), WM_COMMAND, MAKEWPARAM(Id(), BN_CLICKED), reinterpret_cast<LPARAM>(Handle()));
}

void PushButton::DrawItem(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    RECT face = item.rcItem;
    RECT content = face;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;

    HTHEME theme = IsAppThemed() ? OpenThemeData(Handle(), L"BUTTON") : nullptr;
    if (theme) {
        const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : focused ? PBS_DEFAULTED : PBS_NORMAL;
        if (IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state))
            DrawThemeParentBackground(Handle(), dc, &face);
        DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &face, nullptr);
        GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, state, &face, &content);
        CloseThemeData(theme);
    } else {
        DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
        InflateRect(&content, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
        if (pressed) OffsetRect(&content, 1, 1);
    }

    const std::u16string caption = Text();
    const HGDIOBJ previous = SelectObject(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : TextColour());
    RECT text = content;
    DrawTextW(dc, AsWide(caption.c_str()), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, previous);

    if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = content;
        InflateRect(&focus, -1, -1);
        DrawFocusRect(dc, &focus);
    }
}
