/*
 * Connects a window to its C++ object through the window's user data. RegisterOwnClass gives each
 * class the same Procedure, which stores the object on WM_NCCREATE, looks it up for later messages
 * and forgets it on WM_NCDESTROY.
 */
#include "app/toolkit/own_window.h"

#include "app/toolkit/caught_faults.h"
#include "app/toolkit/resource_ids.h"
#include "app/toolkit/system_error.h"

void OwnWindow::RegisterOwnClass(const OwnWindowClass& windowClass, std::string_view windowName) {
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof registered;
    registered.style = windowClass.style;
    registered.lpfnWndProc = &OwnWindow::Procedure;
    registered.hInstance = GetModuleHandleW(nullptr);
    registered.hIcon = windowClass.icon;
    registered.hIconSm = windowClass.smallIcon;
    registered.hCursor = windowClass.cursor;
    registered.lpszClassName = windowClass.name;
    if (!RegisterClassExW(&registered) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        RaiseLastOSError(IDS_CLASS_NOT_REGISTERED, windowName);
}

LRESULT CALLBACK OwnWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    OwnWindow* object;
    if (message == WM_NCCREATE) {
        // The cast from a void pointer adjusts nothing, so the creation parameter must have been
        // passed as an OwnWindow pointer.
        object = static_cast<OwnWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
        // Set here because messages such as WM_CREATE arrive before CreateWindowExW returns.
        object->handle_ = window;
    } else {
        object = reinterpret_cast<OwnWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) have no object yet.
    if (!object) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // Both links are cut before Detached runs, and the object is not used after it.
        object->handle_ = nullptr;
        object->Detached();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // WM_NCCREATE comes through here too; a result of 0 for it would stop the creation.
    return CatchFaults(object, LRESULT{0}, [&] { return object->HandleWindowMessage(message, wParam, lParam); });
}
