/*
 * Sizes a static text to its caption, colours it from its host and, once a handler is bound,
 * follows a click through pressed_. A press sets the flag and captures the mouse; a release, a
 * cancelled mode or a lost capture clears it.
 */
#include "app/toolkit/label.h"

#include <windowsx.h>

bool Label::BindClick(NotifyEvent handler) {
    onClick_ = std::move(handler);
    return true;
}

DWORD Label::Style() const {
    // Without SS_NOTIFY a static control is transparent to the mouse, so a
    // click on a plain caption reaches the form and does nothing.
    return WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | (onClick_ ? SS_NOTIFY : 0);
}

void Label::Measure() {
    const SIZE size = MeasureText(Handle(), FontHandle(), Text());
    Resize(size.cx, size.cy);
}

HBRUSH Label::Colours(HDC dc, HBRUSH) {
    SetTextColor(dc, TextColour());
    SetBkColor(dc, Host().BackgroundColour());
    return Host().BackgroundBrush();
}

LRESULT Label::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!onClick_) return Control::HandleMessage(message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed_ = true;
        // The capture brings the release here even when the mouse has left the label; PtInRect
        // then decides whether it counts as a click.
        SetCapture(Handle());
        return 0;
    case WM_LBUTTONUP: {
        if (!pressed_) return 0;
        // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back into this method
        // before it returns. The handler runs last, when the press is over.
        pressed_ = false;
        ReleaseCapture();
        RECT client;
        GetClientRect(Handle(), &client);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (PtInRect(&client, point)) onClick_(*this);
        return 0;
    }
    case WM_CANCELMODE:
        if (pressed_) ReleaseCapture();
        pressed_ = false;
        return 0;
    case WM_CAPTURECHANGED: pressed_ = false; return 0;
    default: return Control::HandleMessage(message, wParam, lParam);
    }
}
