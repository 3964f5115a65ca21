// A top-level window built from a description resource (see
// form_description.h): its controls are made in the order of the
// description, each bound to a field of the form class, and scaled to the
// pixel density of the window's monitor.
//
// The form owns its controls, its colours (the background brush among them)
// and its icons; its destructor destroys the window (and so the controls'
// windows), then the icons, the controls with their fonts, and the colours. Its jobs are
// each in a unit of their own: the building (form_builder.cpp), the density
// change (form_density.h), the keyboard interface of a dialog
// (form_keyboard.h), the colours of the scheme (form_colours.h), and what
// its controls may know of it (control_host.h); form.cpp hands the window's
// messages to them.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/toolkit/control.h"
#include "app/toolkit/control_host.h"
#include "app/toolkit/description/form_description.h"
#include "app/toolkit/form_binding.h"
#include "app/toolkit/form_colours.h"
#include "app/toolkit/form_density.h"
#include "app/toolkit/form_keyboard.h"
#include "app/toolkit/own_window.h"

class Form : public OwnWindow {
public:
    ~Form() override;
    // The current pixel density of the form and its controls.
    int PixelsPerInch() const { return scale_.density; }
    int ClientWidth() const { return scale_.clientWidth; }
    int ClientHeight() const { return scale_.clientHeight; }
    int FontHeight() const { return scale_.fontHeight; }
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    Control* FocusedControl() const { return host_.FocusedControl(); }

    // The form that was activated last and still exists; null if none.
    static Form* Active() { return active_; }
    // Owner window of the forms made from now on (null: none of their own).
    static void SetOwnerOfNewForms(HWND owner) { ownerOfNewForms_ = owner; }

    // The keyboard interface, for the message loop; true when the message
    // has been handled and must not be dispatched.
    bool PreTranslateMessage(const MSG& message) const;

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

    // After the close action (the window is hidden).
    std::function<void()> OnClose;
    // When Windows ends the session; it must be over before it returns.
    std::function<void()> OnSessionEnd;

protected:
    explicit Form(std::u16string_view windowClass);
    // Reads the description resource, makes the window and its controls.
    void Build(std::u16string_view resourceName, const FormBinding& binding);

private:
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Detached() override;
    void MakeControls(const FormBinding& binding);
    void MakeWindow();
    void SetClientSize(int width, int height);
    void CentreOnMonitor();

    static inline Form* active_ = nullptr;
    static inline HWND ownerOfNewForms_ = nullptr;

    std::u16string windowClass_;
    FormDescription description_;
    // Declared in the order of making: each outlives what is made after it
    // (a control keeps a reference to the host, the host to the colours).
    FormColours colours_;
    ControlHost host_{colours_};
    std::vector<std::unique_ptr<Control>> controls_;  // in the order of the description
    FormKeyboard keyboard_;
    HICON bigIcon_ = nullptr;    // owned by the form
    HICON smallIcon_ = nullptr;  // owned by the form
    FormScale scale_;
    bool building_ = true;
    bool shown_ = false;
};
