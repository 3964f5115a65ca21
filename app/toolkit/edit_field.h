// A single-line text field on the system's EDIT control, with a sunken
// border and the height of its font. Entering it other than by a click
// selects its whole text. Its key-press handler sees each typed character
// before the edit control does; its change handler runs after every change
// of the text.
#pragma once

#include "app/toolkit/control.h"

class EditField : public Control {
public:
    static constexpr std::string_view Kind = "edit";
    using Control::Control;

    bool BindChange(NotifyEvent handler) override;
    bool BindKeyPress(KeyPressEvent handler) override;
    void Notified(WORD code) override;

protected:
    const wchar_t* SystemClass() const override { return L"EDIT"; }
    DWORD Style() const override;
    DWORD ExtendedStyle() const override { return WS_EX_CLIENTEDGE; }
    virtual DWORD Alignment() const { return ES_LEFT; }
    void AfterCreate() override;
    void Measure() override;
    void Entered(bool byMouse) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    NotifyEvent onChange_;
    KeyPressEvent onKeyPress_;
};
