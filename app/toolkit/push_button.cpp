#include "app/toolkit/push_button.h"

#include <uxtheme.h>
#include <vssym32.h>

#include "app/toolkit/system_function.h"
#include "app/toolkit/wide_text.h"

namespace {

// UxTheme.dll is not one of Windows' KnownDLLs: imported, it would be looked
// for in the program's folder first, before any code of ours could prevent
// it. So its functions are taken from the system folder at run time; when
// any is missing the button draws the classic face.
struct ThemeFunctions {
    decltype(&IsAppThemed) isAppThemed;
    decltype(&OpenThemeData) openThemeData;
    decltype(&CloseThemeData) closeThemeData;
    decltype(&IsThemeBackgroundPartiallyTransparent) isBackgroundPartiallyTransparent;
    decltype(&DrawThemeParentBackground) drawParentBackground;
    decltype(&DrawThemeBackground) drawBackground;
    decltype(&GetThemeBackgroundContentRect) backgroundContentRect;

    bool Complete() const {
        return isAppThemed && openThemeData && closeThemeData && isBackgroundPartiallyTransparent &&
               drawParentBackground && drawBackground && backgroundContentRect;
    }
};

constexpr wchar_t UxTheme[] = L"uxtheme.dll";

// Each function by its declaration's type alone (decltype evaluates
// nothing): naming the function itself would make an unoptimised build
// import it.
const ThemeFunctions& Theme() {
    static const ThemeFunctions functions{
        LoadSystemFunction<decltype(&IsAppThemed)>(UxTheme, "IsAppThemed"),
        LoadSystemFunction<decltype(&OpenThemeData)>(UxTheme, "OpenThemeData"),
        LoadSystemFunction<decltype(&CloseThemeData)>(UxTheme, "CloseThemeData"),
        LoadSystemFunction<decltype(&IsThemeBackgroundPartiallyTransparent)>(UxTheme,
                                                                             "IsThemeBackgroundPartiallyTransparent"),
        LoadSystemFunction<decltype(&DrawThemeParentBackground)>(UxTheme, "DrawThemeParentBackground"),
        LoadSystemFunction<decltype(&DrawThemeBackground)>(UxTheme, "DrawThemeBackground"),
        LoadSystemFunction<decltype(&GetThemeBackgroundContentRect)>(UxTheme, "GetThemeBackgroundContentRect"),
    };
    return functions;
}

}  // namespace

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

    const ThemeFunctions& themeApi = Theme();
    // Under high contrast the scheme's colours draw the button, as Windows
    // draws its own buttons then; a theme's face would ignore them.
    const bool themed = !Host().HighContrast() && themeApi.Complete() && themeApi.isAppThemed();
    HTHEME theme = themed ? themeApi.openThemeData(Handle(), L"BUTTON") : nullptr;
    if (theme) {
        const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : focused ? PBS_DEFAULTED : PBS_NORMAL;
        if (themeApi.isBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state))
            themeApi.drawParentBackground(Handle(), dc, &face);
        themeApi.drawBackground(theme, dc, BP_PUSHBUTTON, state, &face, nullptr);
        themeApi.backgroundContentRect(theme, dc, BP_PUSHBUTTON, state, &face, &content);
        themeApi.closeThemeData(theme);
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
