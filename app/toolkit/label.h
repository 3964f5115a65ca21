// A caption on the form's background: a STATIC control that sizes itself
// to its text. With a click handler it takes the mouse (SS_NOTIFY) and
// raises the click when the left button is pressed and released on it.
#pragma once

#include "app/toolkit/control.h"

class Label : public Control {
public:
    static constexpr std::string_view Kind = "label";
    using Control::Control;

    bool BindClick(NotifyEvent handler) override;
    HBRUSH Colours(HDC dc, HBRUSH systemBrush) override;

protected:
    const wchar_t* SystemClass() const override { return L"STATIC"; }
    DWORD Style() const override;
    void Measure() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    NotifyEvent onClick_;
    bool pressed_ = false;
};
