/*
 * Wraps a system window in an object that sees its messages first. Create makes the font and the
 * window, stores the object's address in the window's user data and then installs Procedure. From
 * there a message passes to HandleMessage, unless it is input held back by an open modal scope,
 * and on through CallSystem to the class's own procedure. Density changes rescale the stored
 * geometry and font height, and WM_NCDESTROY undoes the link between window and object.
 */
#include "app/toolkit/control.h"

#include <algorithm>

#include "app/core/exception.h"
#include "app/core/fp_environment.h"
#include "app/core/utf_text.h"
#include "app/toolkit/caught_faults.h"
#include "app/toolkit/description/scaling.h"
#include "app/toolkit/modal_scope.h"
#include "app/toolkit/resource_ids.h"
#include "app/toolkit/system_error.h"
#include "app/toolkit/wide_text.h"

Control::Control(ControlHost& host, const ControlDescription& description, int id)
    : host_(host), description_(description), id_(id), bounds_(description.bounds), font_(*description.font) {
    if (description_.background) background_.emplace(*description_.background);
}

Control::~Control() {
    // This sends WM_NCDESTROY through Procedure, which clears handle_; a window already destroyed
    // with its parent has a null handle and is skipped. The font goes second because the window
    // uses it until then.
    if (handle_) DestroyWindow(handle_);
    if (fontHandle_) DeleteObject(fontHandle_);
}

std::u16string Control::Text() const {
    // One unit more than the reported length, for the null that GetWindowTextW writes. "abc" takes
    // a buffer of 4, and the resize to the 3 units copied drops the null.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(handle_)) + 1, u'\0');
    const int length = GetWindowTextW(handle_, AsWide(text.data()), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The copy supplies the terminating null that a string view need not have.
void Control::SetText(std::u16string_view text) { SetWindowTextW(handle_, AsWide(std::u16string(text).c_str())); }

HFONT Control::MakeFont(int height) const {
    return CreateFontW(height, 0, 0, 0, font_.bold ? FW_BOLD : FW_NORMAL, FALSE, font_.underline, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, AsWide(font_.face.c_str()));
}

void Control::RaiseFontNotCreated() const {
    Raise(EOutOfResources("Error creating font " + Utf8FromUtf16(font_.face)));
}

void Control::Create(int density) {
    density_ = density;
    bounds_ = ScaleBounds(description_.bounds, density, ReferenceDensity);
    font_.height = ScaleValue(description_.font->height, density, ReferenceDensity);
    // Without its font the control would draw in the system's, unnoticed.
    fontHandle_ = MakeFont(font_.height);
    if (!fontHandle_) RaiseFontNotCreated();
    {
        GuardedWindowCreation guard;
        handle_ =
            CreateWindowExW(ExtendedStyle(), SystemClass(), AsWide(description_.text.c_str()), Style(), bounds_.left,
                            bounds_.top, bounds_.width, bounds_.height, host_.ParentWindow(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), nullptr);
    }
    // On failure the font stays in fontHandle_, and the destructor frees it.
    if (!handle_) RaiseLastOSError(IDS_WINDOW_NOT_CREATED, description_.name);
    // The user data must be set before the procedure is swapped, because Procedure follows this
    // pointer without a null test.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    systemProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::Procedure)));
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_), FALSE);
    AfterCreate();
    // Measuring comes last, so that a control that sizes itself finds its font set and AfterCreate
    // done.
    Measure();
}

HFONT Control::MakeFontFor(int newDensity, int oldDensity) const {
    // Scales the current height, so it has to run before ChangeDensity overwrites font_.height.
    // Given the same two densities, both reach the same height.
    return MakeFont(ScaleValue(font_.height, newDensity, oldDensity));
}

void Control::ChangeDensity(int newDensity, int oldDensity, HFONT font) {
    bounds_ = ScaleBounds(bounds_, newDensity, oldDensity);
    font_.height = ScaleValue(font_.height, newDensity, oldDensity);
    density_ = newDensity;
    // The window gets the new font before the old one is deleted, as it keeps using the handle it
    // was last given.
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    DeleteObject(fontHandle_);
    fontHandle_ = font;
    MoveWindow(handle_, bounds_.left, bounds_.top, bounds_.width, bounds_.height, FALSE);
    Measure();
}

void Control::Resize(int width, int height) {
    bounds_.width = width;
    bounds_.height = height;
    MoveWindow(handle_, bounds_.left, bounds_.top, width, height, FALSE);
}

void Control::FollowColourScheme() {
    if (description_.background) background_.emplace(*description_.background);
}

HBRUSH Control::Colours(HDC dc, HBRUSH systemBrush) {
    SetTextColor(dc, TextColour());
    // Without a background of its own the control still sets its text colour, but hands back the
    // caller's brush. The brush returned below stays owned by background_.
    if (!background_) return systemBrush;
    SetBkColor(dc, ColourRef(*description_.background));
    return background_->Handle();
}

LRESULT Control::CallSystem(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(systemProcedure_, handle_, message, wParam, lParam);
}

LRESULT Control::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The system's handling of the press is what moves the focus here.
        mouseDown_ = true;
        // WM_SETFOCUS arrives nested inside this call and reads mouseDown_. Clearing the flag
        // afterwards makes a later entry by keyboard report false.
        const LRESULT result = CallSystem(message, wParam, lParam);
        mouseDown_ = false;
        return result;
    }
    case WM_SETFOCUS: {
        GainingFocus();
        const LRESULT result = CallSystem(message, wParam, lParam);
        // When the focus returns to the control that had it last, NoteFocus gives false and
        // Entered does not run.
        if (host_.NoteFocus(*this)) Entered(mouseDown_);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CallSystem(message, wParam, lParam);
        LostFocus();
        return result;
    }
    case WM_SETCURSOR:
        // The low word is the hit-test code, so borders keep the system's cursor. Returning TRUE
        // ends the processing, which would otherwise set the class cursor again.
        if (description_.cursor == "hand" && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    default: break;
    }
    return CallSystem(message, wParam, lParam);
}

LRESULT CALLBACK Control::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* control = reinterpret_cast<Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        // The last message: give the window back to its class.
        const WNDPROC system = control->systemProcedure_;
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        control->handle_ = nullptr;
        return CallWindowProcW(system, window, message, wParam, lParam);
    }
    // A replay that a box's loop dispatched (a box opened again before it
    // was taken): its input is held once more.
    if (message == ModalScope::ReplayMessage) {
        MSG replay{window, message, wParam, lParam, 0, {}};
        ModalScope::TakeReplay(replay);
        // WM_NULL leaves nothing to deliver. Any other message carries on below as if it had just
        // arrived, and may be deferred again.
        if (replay.message == WM_NULL) return 0;
        message = replay.message;
        wParam = replay.wParam;
        lParam = replay.lParam;
    }
    return CatchFaults(control, LRESULT{0}, [&]() -> LRESULT {
        if (ModalScope::IsOpen() && ModalScope::IsInputMessage(message)) {
            ModalScope::Defer(window, message, wParam, lParam);
            return 0;
        }
        return control->HandleMessage(message, wParam, lParam);
    });
}

// cppcheck-suppress constParameter ; HWND is a handle, not a pointer to data of ours
Control* FindControl(const std::vector<std::unique_ptr<Control>>& controls, HWND window) {
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [&](const auto& control) { return control->Handle() == window; });
    return found == controls.end() ? nullptr : found->get();
}

SIZE MeasureText(HWND window, HFONT font, std::u16string_view text, TEXTMETRICW* metrics) {
    HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW local{};
    GetTextMetricsW(dc, metrics ? metrics : &local);
    // As a label draws it: one line, "&" marking an access key.
    RECT bounds{0, 0, 0, 0};
    const std::u16string copy(text);
    // DT_CALCRECT draws nothing and only sizes the rectangle. With prefixes active, "&Open" is
    // measured as "Open".
    DrawTextW(dc, AsWide(copy.c_str()), static_cast<int>(copy.size()), &bounds, DT_CALCRECT | DT_SINGLELINE);
    // A font must not stay selected in a DC that is released, so the previous one goes back first.
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}
