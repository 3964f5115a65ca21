// The builder of a form: from the description resource to the window. It
// reads the description, makes each control it names by the form class's
// binding, binds the handlers it names, takes the tab order, makes the
// window and the controls' windows, and scales them all to the density of
// the window's monitor. Creating the window raises no events.
//
// The form class's binding is held to the description before the program
// ever runs, so every control and handler the description names has its
// field and its handler of the right kind, and every field its control; the
// builder only looks them up. What the binding does not cover (the form's
// class, a text the description names, an event that the control's kind
// does not have) raises EReadError naming the line.
#include <algorithm>
#include <cassert>

#include "app/core/box_texts.h"
#include "app/core/exception.h"
#include "app/core/fp_environment.h"
#include "app/core/utf_text.h"
#include "app/toolkit/form.h"
#include "app/toolkit/pixel_density.h"
#include "app/toolkit/resource_ids.h"
#include "app/toolkit/resource_texts.h"
#include "app/toolkit/system_error.h"
#include "app/toolkit/wide_text.h"

namespace {

// Sizeable, with the system menu and the minimise and maximise boxes; no
// scroll bars, whatever the size.
constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD FormExtendedStyle = 0;

std::string_view DescriptionText(const std::u16string& resourceName) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, AsWide(resourceName.c_str()), RT_RCDATA);
    if (!found) Raise(EResNotFound(Utf8FromUtf16(FillFormat(LoadText(IDS_RESOURCE_NOT_FOUND), {resourceName}))));
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const char*>(LockResource(loaded));
    return {data, data ? SizeofResource(module, found) : 0};
}

HICON LoadIconOfSize(const std::string& name, int widthMetric, int heightMetric) {
    const std::u16string wideName = Utf16FromUtf8(name);
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), AsWide(wideName.c_str()), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0));
}

const FormBinding::FieldEntry& FieldNamed(const FormBinding& binding, const std::string& name) {
    const auto& fields = binding.Fields();
    const auto field =
        std::find_if(fields.begin(), fields.end(), [&](const FormBinding::FieldEntry& f) { return f.name == name; });
    assert(field != fields.end() && "the binding is made from the description");
    return *field;
}

// Binds `event` to its handler; false when the control's kind has no such
// event, or the handler is of another kind.
bool BindEvent(Control& control, const EventBinding& event, const FormBinding::HandlerEntry& handler) {
    if (event.event == "click" && handler.notify) return control.BindClick(handler.notify);
    if (event.event == "change" && handler.notify) return control.BindChange(handler.notify);
    if (event.event == "keypress" && handler.keyPress) return control.BindKeyPress(handler.keyPress);
    return false;
}

}  // namespace

void Form::Build(std::u16string_view resourceName, const FormBinding& binding) {
    host_.SetResourceName(Utf8FromUtf16(resourceName));
    description_ = ReadFormDescription(DescriptionText(std::u16string(resourceName)), host_.ResourceName());
    const std::string formClass = Utf8FromUtf16(windowClass_);
    if (description_.windowClass != formClass)
        RaiseDescriptionError(host_.ResourceName(), 0,
                              "it describes " + description_.windowClass + ", not " + formClass);
    colours_.Learn(description_.colour);
    MakeControls(binding);
    keyboard_.TakeTabOrder(controls_);
    MakeWindow();
    host_.SetParentWindow(handle_);

    // Windows does not send a window a density change when it is created:
    // the form scales itself to the monitor it was created on.
    scale_ = ScaleOfDescription(description_, DensityOfWindow(handle_));
    SetClientSize(scale_.clientWidth, scale_.clientHeight);
    for (const auto& control : controls_) control->Create(scale_.density);
    building_ = false;
}

void Form::MakeControls(const FormBinding& binding) {
    const std::string formClass = Utf8FromUtf16(windowClass_);
    for (ControlDescription control : description_.controls) {
        if (!control.font) control.font = description_.font;  // the form's font, as at creation
        if (!control.textName.empty()) {
            const FormBinding::TextEntry* text = binding.FindText(control.textName);
            if (!text)
                RaiseDescriptionError(host_.ResourceName(), control.line,
                                      formClass + " has no text \"" + control.textName + "\"");
            control.text = text->text;
        }
        const FormBinding::FieldEntry& field = FieldNamed(binding, control.name);
        std::unique_ptr<Control> made = field.make(host_, control, field.id);
        for (const EventBinding& event : control.events) {
            const FormBinding::HandlerEntry* handler = binding.FindHandler(event.handler);
            assert(handler && "the binding is made from the description");
            if (!BindEvent(*made, event, *handler))
                RaiseDescriptionError(
                    host_.ResourceName(), event.line,
                    "\"" + event.handler + "\" cannot handle " + event.event + " of a " + control.kind);
        }
        controls_.push_back(std::move(made));
    }
}

void Form::MakeWindow() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!description_.icon.empty()) {
        bigIcon_ = LoadIconOfSize(description_.icon, SM_CXICON, SM_CYICON);
        smallIcon_ = LoadIconOfSize(description_.icon, SM_CXSMICON, SM_CYSMICON);
    }
    RegisterOwnClass({.name = AsWide(windowClass_.c_str()),
                      .style = CS_DBLCLKS,
                      .icon = bigIcon_,
                      .smallIcon = smallIcon_,
                      .cursor = LoadCursorW(nullptr, IDC_ARROW)},
                     Utf8FromUtf16(windowClass_));

    RECT frame{0, 0, description_.clientWidth, description_.clientHeight};
    AdjustWindowRectEx(&frame, FormStyle, FALSE, FormExtendedStyle);
    {
        GuardedWindowCreation guard;
        // The procedure keeps the handle (handle_) from the first message on.
        static_cast<void>(CreateWindowExW(FormExtendedStyle, AsWide(windowClass_.c_str()),
                                          AsWide(description_.caption.c_str()), FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                          frame.right - frame.left, frame.bottom - frame.top, ownerOfNewForms_, nullptr,
                                          instance, static_cast<OwnWindow*>(this)));
    }
    if (!handle_) RaiseLastOSError(IDS_WINDOW_NOT_CREATED, Utf8FromUtf16(windowClass_));
    if (bigIcon_) SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    if (smallIcon_) SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

void Form::SetClientSize(int width, int height) {
    // The frame is whatever the window has now, at whatever density.
    RECT window, client;
    GetWindowRect(handle_, &window);
    GetClientRect(handle_, &client);
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    SetWindowPos(handle_, nullptr, 0, 0, width + frameWidth, height + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
