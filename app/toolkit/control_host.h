// What a control knows of the form that holds it, and all it may ask of it:
// the parent window, the description's name for messages about it, the
// form's colours, and a record of which control took the focus last. The
// form fills it in; a control reads it and notes the focus in it. It calls
// nothing of Form's, so the controls depend on it and not on forms.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "app/toolkit/form_colours.h"

class Control;

class ControlHost {
public:
    // `colours` are the form's and outlive the host.
    explicit ControlHost(const FormColours& colours) : colours_(colours) {}
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    // The window that is every control's parent; null until the form has
    // made it, which is before any control makes its window.
    HWND ParentWindow() const { return parent_; }
    void SetParentWindow(HWND parent) { parent_ = parent; }

    // The name of the description resource, for messages about it.
    const std::string& ResourceName() const { return resourceName_; }
    void SetResourceName(std::string name) { resourceName_ = std::move(name); }

    // Called by a control that has just received the focus; true when the
    // focus came from elsewhere than this control (a new entry).
    bool NoteFocus(Control& control);
    // The control that received the focus last; null before any did.
    Control* FocusedControl() const { return focused_; }

    // The background that labels show through, and the scheme, as the form
    // last learnt them.
    COLORREF BackgroundColour() const { return colours_.Background(); }
    HBRUSH BackgroundBrush() const { return colours_.BackgroundBrush(); }
    bool HighContrast() const { return colours_.HighContrast(); }

private:
    const FormColours& colours_;
    HWND parent_ = nullptr;
    std::string resourceName_;
    Control* focused_ = nullptr;
};
