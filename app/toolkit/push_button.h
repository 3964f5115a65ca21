// A push button whose caption may have a colour of its own. The system's
// buttons draw their text in the scheme's colour only, so this one draws
// itself (BS_OWNERDRAW): the themed or classic face, then the text.
// Space clicks it (the system's button does that); the form's keyboard
// interface adds Enter. It is never the form's default button.
#pragma once

#include "app/toolkit/control.h"

class PushButton : public Control {
public:
    static constexpr std::string_view Kind = "button";
    using Control::Control;

    bool BindClick(NotifyEvent handler) override;
    void Notified(WORD code) override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    bool IsPushButton() const override { return true; }
    void Click() override;

protected:
    const wchar_t* SystemClass() const override { return L"BUTTON"; }
    DWORD Style() const override { return WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    NotifyEvent onClick_;
};
