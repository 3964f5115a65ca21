// A top-level window built from a description resource (see
// form_description.h): its controls are made in the order of the
// description, each bound to a field of the form class, and scaled to the
// pixel density of the window's monitor.
//
// The form gives the keyboard interface of a dialog without being one:
// Tab and Shift+Tab walk the tab order, the arrow keys move the focus away
// from a button, Enter clicks a focused button. No button is a default
// button, so Enter in a text field stays in the field.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/colours.h"
#include "app/ui/control.h"
#include "app/ui/form_binding.h"
#include "app/ui/form_description.h"

class Form {
public:
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    HWND Handle() const { return handle_; }
    // The current pixel density of the form and its controls.
    int PixelsPerInch() const { return density_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    int FontHeight() const { return fontHeight_; }
    HBRUSH BackgroundBrush() const { return background_.Handle(); }
    COLORREF BackgroundColour() const { return ColourRef(description_.colour); }
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    Control* FocusedControl() const { return focused_; }
    // The name of the description resource, for messages about it.
    const std::string& ResourceName() const { return resourceName_; }

    // The form that was activated last and still exists; null if none.
    static Form* Active() { return active_; }
    // Owner window of the forms made from now on (null: none of their own).
    static void SetOwnerOfNewForms(HWND owner) { ownerOfNewForms_ = owner; }

    // The keyboard interface, for the message loop; true when the message
    // has been handled and must not be dispatched.
    bool PreTranslateMessage(const MSG& message);

    // Shows the window for the first time with a ShowWindow command; a form
    // described with "position centre" is first centred in the work area of
    // its monitor.
    void ShowFirst(int showCommand);
    void Close();

    // Scales everything from the current density to `newDensity` and takes
    // the window rectangle that Windows proposes (WM_DPICHANGED).
    void HandleDpiChange(int newDensity, const RECT& proposed);

    // Called by a control that has just received the focus; true when the
    // focus came from elsewhere than this control (a new entry).
    bool NoteFocus(Control& control);

    // After the close action (the window is hidden).
    std::function<void()> OnClose;
    // When Windows ends the session.
    std::function<void()> OnSessionEnd;

protected:
    explicit Form(const wchar_t* windowClass);
    // Reads the description resource, makes the window and its controls.
    void Build(const wchar_t* resourceName, const FormBinding& binding);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void MakeControls(const FormBinding& binding);
    void MakeWindow();
    void SetClientSize(int width, int height);
    void CentreOnMonitor();
    void RestoreFocus();
    void MoveFocus(int step);
    Control* ControlOf(HWND window) const;

    static inline Form* active_ = nullptr;
    static inline HWND ownerOfNewForms_ = nullptr;

    std::wstring windowClass_;
    std::string resourceName_;
    FormDescription description_;
    HWND handle_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;  // in the order of the description
    std::vector<Control*> tabOrder_;
    Control* focused_ = nullptr;
    Brush background_;
    HICON bigIcon_ = nullptr;    // owned by the form
    HICON smallIcon_ = nullptr;  // owned by the form
    int density_ = ReferenceDensity;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int fontHeight_ = 0;
    bool building_ = true;
    bool shown_ = false;
};
