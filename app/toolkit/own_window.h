// A window of a class of our own whose messages go to a C++ object: the
// application's hidden window and every form.
//
// The object hands itself to CreateWindowExW as the creation parameter.
// From WM_NCCREATE on, the window's user data points to it and Handle() is
// the window; after WM_NCDESTROY neither is. Every other message goes to
// HandleWindowMessage inside the catching frame (caught_faults.h).
#pragma once

#include <windows.h>

#include <string_view>

// What differs between the classes of our windows; the procedure is always
// OwnWindow's.
struct OwnWindowClass {
    const wchar_t* name;
    UINT style = 0;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
};

class OwnWindow {
public:
    virtual ~OwnWindow() = default;
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;

    HWND Handle() const { return handle_; }

protected:
    OwnWindow() = default;

    // Registers the class with OwnWindow's procedure. A class already
    // registered (a second window of it) is no failure; any other failure
    // raises EOSError naming `windowName`.
    static void RegisterOwnClass(const OwnWindowClass& windowClass, std::string_view windowName);

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // After the window's last message; the handle is null already.
    virtual void Detached() {}

    HWND handle_ = nullptr;
};
