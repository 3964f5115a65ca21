// The form's window at work: its messages handed to the controls and to the
// units of each job, the first showing, closing, activation and the end of
// the session. Building it is form_builder.cpp's.
#include "app/toolkit/form.h"

#include <algorithm>

#include "app/toolkit/monitor_geometry.h"
#include "app/toolkit/session_end.h"

Form::Form(std::u16string_view windowClass) : windowClass_(windowClass) {}

// The window goes first, while the members are still alive, since its destruction sends messages
// that HandleWindowMessage may answer from them. The icons follow, when the window no longer uses
// them.
Form::~Form() {
    if (handle_) DestroyWindow(handle_);
    if (bigIcon_) DestroyIcon(bigIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
}

void Form::CentreOnMonitor() {
    RECT bounds;
    GetWindowRect(handle_, &bounds);
    POINT corner = CentreIn(WorkAreaNear(handle_), bounds.right - bounds.left, bounds.bottom - bounds.top);
    // Keeps the title bar reachable when the window is larger than the work area. A corner at x =
    // -88 moves to 0 if the virtual screen starts at 0, but stays if a monitor on the left makes
    // it start at -1920.
    corner.x = std::max<LONG>(corner.x, GetSystemMetrics(SM_XVIRTUALSCREEN));
    corner.y = std::max<LONG>(corner.y, GetSystemMetrics(SM_YVIRTUALSCREEN));
    SetWindowPos(handle_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::ShowFirst(int showCommand) {
    if (!shown_ && description_.centreOnScreen) CentreOnMonitor();
    shown_ = true;
    ShowWindow(handle_, showCommand);
}

void Form::Close() { SendMessageW(handle_, WM_CLOSE, 0, 0); }

bool Form::PreTranslateMessage(const MSG& message) const {
    return keyboard_.HandleKey(handle_, controls_, host_.FocusedControl(), message);
}

void Form::HandleDpiChange(int newDensity, const RECT& proposed) {
    ChangeFormDensity(handle_, scale_, controls_, newDensity, proposed);
}

void Form::FollowColourScheme() {
    // Must come before the loop and the redraw: the controls reach these same colours through the
    // host.
    colours_.Learn(description_.colour);
    for (const auto& control : controls_) control->FollowColourScheme();
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT Form::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Asked before the switch, so a message it answers goes no further.
    if (const auto answer = AnswerSessionEnd(message, wParam, OnSessionEnd)) return *answer;
    switch (message) {
    // A zero lParam means a menu or an accelerator, not a control, and is ignored.
    case WM_COMMAND:
        // Creating the window raises no events.
        if (!building_ && lParam)
            if (Control* control = FindControl(controls_, reinterpret_cast<HWND>(lParam)))
                control->Notified(HIWORD(wParam));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // The default handling runs first: it prepares the device context and yields the brush
        // used when no control matches the handle.
        auto* const systemBrush = reinterpret_cast<HBRUSH>(DefWindowProcW(handle_, message, wParam, lParam));
        Control* control = FindControl(controls_, reinterpret_cast<HWND>(lParam));
        return reinterpret_cast<LRESULT>(control ? control->Colours(reinterpret_cast<HDC>(wParam), systemBrush)
                                                 : systemBrush);
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (Control* control = FindControl(controls_, item.hwndItem)) control->DrawItem(item);
        return TRUE;
    }
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, colours_.BackgroundBrush());
        return 1;
    }
    case WM_ACTIVATE:
        // Not DefWindowProc, which would give the focus to the form itself.
        if (LOWORD(wParam) != WA_INACTIVE) {
            active_ = this;
            // A nonzero high word means the window is minimised, so the focus is left alone until
            // it is restored.
            if (!HIWORD(wParam)) keyboard_.RestoreFocus(host_.FocusedControl());
        }
        return 0;
    case WM_SETFOCUS: keyboard_.RestoreFocus(host_.FocusedControl()); return 0;
    case WM_DPICHANGED: HandleDpiChange(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETHIGHCONTRAST) FollowColourScheme();
        return DefWindowProcW(handle_, message, wParam, lParam);
    case WM_SYSCOLORCHANGE: FollowColourScheme(); return 0;
    // DefWindowProcW would destroy the window here; returning 0 keeps it and its controls, so the
    // form can be shown again.
    case WM_CLOSE:
        // The close action is to hide; what follows is the owner's business.
        ShowWindow(handle_, SW_HIDE);
        if (OnClose) OnClose();
        return 0;
    default: return DefWindowProcW(handle_, message, wParam, lParam);
    }
}

// Clears the pointers that would otherwise outlive the window. Another form may have been
// activated since, so active_ is cleared only if it is still this one.
void Form::Detached() {
    host_.SetParentWindow(nullptr);
    if (active_ == this) active_ = nullptr;
}
