// A child window of a form, made on one of the system's window classes and
// subclassed, so that its messages pass through the control object first.
//
// The control keeps its description (geometry at 96 dpi, font, colours,
// text) and its geometry and font height at the form's current density. It
// knows its form only through a ControlHost (control_host.h).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/toolkit/colours.h"
#include "app/toolkit/control_host.h"
#include "app/toolkit/description/form_description.h"
#include "app/toolkit/description/scheme_colours.h"

// Event handlers; `sender` is the control that raised the event. A key-press
// handler may change the character; 0 drops the keystroke.
using NotifyEvent = std::function<void(Control& sender)>;
using KeyPressEvent = std::function<void(Control& sender, char16_t& key)>;

class Control {
public:
    // `description` has its font filled in (the form's font when it gave none).
    Control(ControlHost& host, const ControlDescription& description, int id);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND Handle() const { return handle_; }
    int Id() const { return id_; }
    const std::string& Name() const { return description_.name; }
    ControlHost& Host() const { return host_; }
    const std::optional<int>& TabOrder() const { return description_.tabOrder; }
    const Bounds& CurrentBounds() const { return bounds_; }
    int FontHeight() const { return font_.height; }
    HFONT FontHandle() const { return fontHandle_; }

    std::u16string Text() const;
    void SetText(std::u16string_view text);

    // Events that a description may bind; false when this kind has no such
    // event. By value: the kinds that have the event keep it by moving it.
    // NOLINTBEGIN(performance-unnecessary-value-param)
    virtual bool BindClick(NotifyEvent) { return false; }
    virtual bool BindChange(NotifyEvent) { return false; }
    virtual bool BindKeyPress(KeyPressEvent) { return false; }
    // NOLINTEND(performance-unnecessary-value-param)

    // Makes the window at the form's density. The form calls it once for
    // each control, in the order of the description.
    void Create(int density);
    // A density change in two steps, so that a form can move all its
    // controls or none: first each control's font at the new density (null
    // when the system cannot make it; nothing of the control changes), then
    // the change itself, which scales the geometry, takes that font (owned by
    // the control from then on) and lets the control measure itself again.
    HFONT MakeFontFor(int newDensity, int oldDensity) const;
    void ChangeDensity(int newDensity, int oldDensity, HFONT font);
    // The colour scheme changed: the background brush is made anew (Wine
    // gives a changed system colour a new brush; the old one keeps the old
    // colour).
    void FollowColourScheme();
    // EOutOfResources for this control's font, raised at the caller's site.
    [[noreturn]] void RaiseFontNotCreated() const;

    // Messages that Windows sends to the parent about this control.
    virtual void Notified(WORD) {}                       // WM_COMMAND
    virtual HBRUSH Colours(HDC dc, HBRUSH systemBrush);  // WM_CTLCOLOR...
    virtual void DrawItem(const DRAWITEMSTRUCT&) {}      // WM_DRAWITEM
    // The form's keyboard interface: arrows move the focus, Enter clicks.
    virtual bool IsPushButton() const { return false; }
    virtual void Click() {}

protected:
    virtual const wchar_t* SystemClass() const = 0;
    virtual DWORD Style() const = 0;
    virtual DWORD ExtendedStyle() const { return 0; }
    virtual void AfterCreate() {}
    // Controls that follow their content resize themselves here.
    virtual void Measure() {}
    // Around the focus: GainingFocus runs before the system sees WM_SETFOCUS,
    // Entered after it when the focus came from another control of the form
    // (byMouse: a click brought it), LostFocus after WM_KILLFOCUS.
    virtual void GainingFocus() {}
    virtual void Entered(bool /*byMouse*/) {}
    virtual void LostFocus() {}

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CallSystem(UINT message, WPARAM wParam, LPARAM lParam);

    void Resize(int width, int height);
    int Density() const { return density_; }
    const ControlDescription& Description() const { return description_; }
    COLORREF TextColour() const {
        return ColourRef(TextColourInScheme(description_, font_.colour, host_.HighContrast()));
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A font as font_ describes it, at the given height; null when the
    // system cannot make it.
    HFONT MakeFont(int height) const;

    ControlHost& host_;
    ControlDescription description_;
    int id_;
    HWND handle_ = nullptr;
    WNDPROC systemProcedure_ = nullptr;
    int density_ = ReferenceDensity;
    Bounds bounds_;               // at density_
    FontDescription font_;        // height at density_
    HFONT fontHandle_ = nullptr;  // owned by the control
    std::optional<Brush> background_;
    bool mouseDown_ = false;
};

// The control of `controls` whose window is `window`; null if none.
Control* FindControl(const std::vector<std::unique_ptr<Control>>& controls, HWND window);

// The height of a text line in `font`, and the width of `text` in it.
SIZE MeasureText(HWND window, HFONT font, std::u16string_view text, TEXTMETRICW* metrics = nullptr);
