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

#include "app/toolkit/colours.h"
#include "app/toolkit/control.h"
#include "app/toolkit/description/form_description.h"
#include "app/toolkit/form_binding.h"
#include "app/toolkit/own_window.h"

class Form : public OwnWindow, public ControlHost {
public:
    ~Form() override;
    // The current pixel density of the form and its controls.
    int PixelsPerInch() const { return density_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    int FontHeight() const { return fontHeight_; }
    HWND ParentWindow() const override { return handle_; }
    HBRUSH BackgroundBrush() const override { return background_.Handle(); }
    bool HighContrast() const override { return highContrast_; }
    COLORREF BackgroundColour() const override { return ColourRef(description_.colour); }
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    Control* FocusedControl() const { return focused_; }
    const std::string& ResourceName() const override { return resourceName_; }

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
    // A change of the colour scheme (high contrast on or off, or the system
    // colours): learn it and paint everything again in the new colours.
    void FollowColourScheme();

    bool NoteFocus(Control& control) override;

    // After the close action (the window is hidden).
    std::function<void()> OnClose;
    // When Windows ends the session.
    std::function<void()> OnSessionEnd;

protected:
    explicit Form(std::u16string_view windowClass);
    // Reads the description resource, makes the window and its controls.
    void Build(std::u16string_view resourceName, const FormBinding& binding);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Detached() override;
    void MakeControls(const FormBinding& binding);
    void MakeWindow();
    void SetClientSize(int width, int height);
    void CentreOnMonitor();
    void RestoreFocus();
    void MoveFocus(int step);
    Control* ControlOf(HWND window) const;

    static inline Form* active_ = nullptr;
    static inline HWND ownerOfNewForms_ = nullptr;

    std::u16string windowClass_;
    std::string resourceName_;
    FormDescription description_;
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
    bool highContrast_ = false;
};
