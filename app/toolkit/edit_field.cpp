#include "app/toolkit/edit_field.h"

#include "app/toolkit/description/scaling.h"

namespace {
// The sunken border and a little room around the text, top and bottom
// together: 31 pixels for a 23-pixel line.
constexpr int BorderAndRoom96 = 8;
}  // namespace

bool EditField::BindChange(NotifyEvent handler) {
    onChange_ = std::move(handler);
    return true;
}

bool EditField::BindKeyPress(KeyPressEvent handler) {
    onKeyPress_ = std::move(handler);
    return true;
}

void EditField::Notified(WORD code) {
    if (code == EN_CHANGE && onChange_) onChange_(*this);
}

DWORD EditField::Style() const {
    return WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | Alignment() |
           (Description().readOnly ? ES_READONLY : 0);
}

void EditField::AfterCreate() {
    // No limit of our own on the text's length: 0 lifts the control's
    // default one (about 32 K characters) to the most it can hold.
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

void EditField::Measure() {
    TEXTMETRICW metrics{};
    MeasureText(Handle(), FontHandle(), u"", &metrics);
    Resize(CurrentBounds().width, metrics.tmHeight + ScaleValue(BorderAndRoom96, Density(), ReferenceDensity));
}

void EditField::Entered(bool byMouse) {
    if (!byMouse) SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

LRESULT EditField::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR && onKeyPress_) {
        auto key = static_cast<char16_t>(wParam);
        onKeyPress_(*this, key);
        if (key == 0) return 0;  // dropped: the edit control never sees it
        wParam = key;
    }
    return Control::HandleMessage(message, wParam, lParam);
}
