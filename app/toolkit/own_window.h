// A window of a class of our own whose messages go to a C++ object: the
// application's hidden window and every form.
//
// The object hands itself to CreateWindowExW as the creation parameter.
// From WM_NCCREATE on, the window's user data points to it and Handle() is
// the window; after WM_NCDESTROY neither is. Every other message goes to
// HandleMessage inside the catching frame (caught_faults.h).
#pragma once

#include <windows.h>

class OwnWindow {
public:
    virtual ~OwnWindow() = default;
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;

    HWND Handle() const { return handle_; }

protected:
    OwnWindow() = default;

    // The window procedure to register with the window class.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // After the window's last message; the handle is null already.
    virtual void Detached() {}

    HWND handle_ = nullptr;
};
