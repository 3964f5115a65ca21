// The keyboard interface of a dialog, for a form that is not one: Tab and
// Shift+Tab walk the tab order round, the arrow keys move the focus on from
// a button, Enter clicks a focused button. No button is a default button,
// so Enter in a text field stays in the field. With Alt held, and Ctrl+Tab,
// the keys are left to the system.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "app/toolkit/control.h"

class FormKeyboard {
public:
    // The tab order of `controls` (in the order of the description): those
    // with a tab number, by number; equal numbers keep the description's order.
    void TakeTabOrder(const std::vector<std::unique_ptr<Control>>& controls);

    // When the form gets the focus: to `focused` (the control that had it
    // last), else to the first in the tab order.
    void RestoreFocus(Control* focused) const;

    // For the message loop: true when `message` is a key of this interface
    // for `form` or one of `controls`, and has been handled; it must not be
    // dispatched then.
    bool HandleKey(HWND form, const std::vector<std::unique_ptr<Control>>& controls, Control* focused,
                   const MSG& message) const;

private:
    void MoveFocus(Control* focused, int step) const;

    std::vector<Control*> tabOrder_;
};
