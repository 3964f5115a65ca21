/*
 * Turns key-downs into focus moves and button clicks. TakeTabOrder fills a list of plain pointers
 * into the caller's controls, and RestoreFocus and MoveFocus read that list, so it must be taken
 * again whenever those controls are replaced or destroyed. HandleKey judges a message by the
 * window it is meant for and passes the direction on to MoveFocus.
 */
#include "app/toolkit/form_keyboard.h"

#include <algorithm>

void FormKeyboard::TakeTabOrder(const std::vector<std::unique_ptr<Control>>& controls) {
    tabOrder_.clear();
    for (const auto& control : controls)
        if (control->TabOrder()) tabOrder_.push_back(control.get());
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [](const Control* a, const Control* b) { return *a->TabOrder() < *b->TabOrder(); });
}

void FormKeyboard::RestoreFocus(Control* focused) const {
    Control* target = focused ? focused : (tabOrder_.empty() ? nullptr : tabOrder_.front());
    if (target && target->Handle()) SetFocus(target->Handle());
}

void FormKeyboard::MoveFocus(Control* focused, int step) const {
    if (tabOrder_.empty()) return;
    const auto count = static_cast<int>(tabOrder_.size());
    const auto current = std::find(tabOrder_.begin(), tabOrder_.end(), focused);
    // A control outside the order starts at -1 for a forward step, which lands on the first, and
    // at 0 for a backward one, which lands on the last. With three entries, forward from index 2
    // gives (3 % 3 + 3) % 3 = 0; back from index 0 gives (-1 % 3 + 3) % 3 = 2. The added count is
    // needed because % keeps the sign of its left side.
    int index = current == tabOrder_.end() ? (step > 0 ? -1 : 0) : static_cast<int>(current - tabOrder_.begin());
    index = ((index + step) % count + count) % count;
    SetFocus(tabOrder_[static_cast<std::size_t>(index)]->Handle());
}

bool FormKeyboard::HandleKey(HWND form, const std::vector<std::unique_ptr<Control>>& controls, Control* focused,
                             const MSG& message) const {
    if (message.message != WM_KEYDOWN || !form) return false;
    if (message.hwnd != form && !IsChild(form, message.hwnd)) return false;
    if (GetKeyState(VK_MENU) < 0) return false;
    Control* control = FindControl(controls, message.hwnd);
    // True only for a control that was found, so the Enter case can use the pointer unchecked.
    const bool onButton = control && control->IsPushButton();
    switch (message.wParam) {
    case VK_TAB:
        if (GetKeyState(VK_CONTROL) < 0) return false;
        MoveFocus(focused, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return true;
    case VK_LEFT:
    case VK_UP:
        if (!onButton) return false;
        MoveFocus(focused, -1);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        if (!onButton) return false;
        MoveFocus(focused, 1);
        return true;
    case VK_RETURN:
        if (!onButton) return false;
        control->Click();
        return true;
    default: return false;
    }
}
